#include "app/web_page_setup.h"

#include "resources/resource_ids.h"

namespace bitmora {

void describe_page(WebWindowSystem& web) {
    web.add_icon(IDI_NUMBER, "icons/number.ico");
    web.add_icon(IDI_UK, "icons/uk.ico");
    web.add_icon(IDI_RO, "icons/ro.ico");
    // Screen readers get these names; the dialog shows no more text than on Windows.
    web.name_control(IDC_VALUE, "value");
    web.name_control(IDC_FIELD_63_32, "bits 63..32");
    web.name_control(IDC_FIELD_31_16, "bits 31..16");
    web.name_control(IDC_FIELD_15_8, "bits 15..8");
    web.name_control(IDC_FIELD_7_0, "bits 7..0");
    web.name_control(IDC_RANGE, "range");
    web.name_control(IDC_LANGUAGE_CODE, "language");
    web.name_control(IDC_UK, "English");
    web.name_control(IDC_RO, "Romanian");
}

}  // namespace bitmora
