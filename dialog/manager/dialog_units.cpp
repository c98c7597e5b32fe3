// Dialog units to pixels: a horizontal unit is a quarter of the template
// font's average character width, a vertical one an eighth of its height,
// rounded to the nearest pixel as the dialog manager's MulDiv rounds.
#include "dialog/manager/toolkit.h"

namespace bitmora {

namespace {

int mul_div(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

}  // namespace

int BaseUnits::x(int dialog_units) const { return mul_div(dialog_units, width, 4); }
int BaseUnits::y(int dialog_units) const { return mul_div(dialog_units, height, 8); }

}  // namespace bitmora
