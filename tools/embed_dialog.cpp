// Build helper: finds dialog 101 in a compiled resource file (.res) and
// writes it as a C++ array, so native builds parse the very template that
// the Windows program carries.
//
//   embed_dialog bitmora.res dialog_template_bytes.cpp
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::uint32_t dword_at(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// A resource type or name: an ordinal (0xFFFF, number) or a string; gives the
// ordinal or -1 and moves past it.
long ordinal_at(const std::vector<unsigned char>& bytes, std::size_t& at) {
    if (bytes[at] == 0xFF && bytes[at + 1] == 0xFF) {
        long ordinal = bytes[at + 2] | (bytes[at + 3] << 8);
        at += 4;
        return ordinal;
    }
    while (bytes[at] || bytes[at + 1]) at += 2;
    at += 2;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: embed_dialog RES OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = 0; at + 32 <= bytes.size();) {
        std::uint32_t data_size = dword_at(bytes, at);
        std::uint32_t header_size = dword_at(bytes, at + 4);
        std::size_t field = at + 8;
        long type = ordinal_at(bytes, field);
        long name = ordinal_at(bytes, field);
        std::size_t data = at + header_size;
        if (type == 5 && name == 101 && data + data_size <= bytes.size()) {
            std::FILE* out = std::fopen(argv[2], "w");
            if (!out) return 1;
            std::fprintf(out, "// Generated from the resource script; do not edit.\n#include <cstddef>\n\n");
            std::fprintf(out, "namespace bitmora::testing {\n\nnamespace {\nconst unsigned char bytes[] = {");
            for (std::uint32_t i = 0; i < data_size; ++i)
                std::fprintf(out, "%s0x%02x,", i % 16 ? " " : "\n    ", bytes[data + i]);
            std::fprintf(out, "\n};\n}  // namespace\n\n");
            std::fprintf(out, "const unsigned char* dialog_template_bytes(std::size_t& size) {\n");
            std::fprintf(out, "    size = sizeof bytes;\n    return bytes;\n}\n\n}  // namespace bitmora::testing\n");
            return std::fclose(out) == 0 ? 0 : 1;
        }
        at = (data + data_size + 3) & ~std::size_t{3};
    }
    std::fprintf(stderr, "embed_dialog: no dialog 101 in %s\n", argv[1]);
    return 1;
}
