// Reads what an installed Bitmora left on a Windows system, the way Windows
// itself reads it, for the installer's test (install_test.sh):
//   install_probe version FILE    the version resource, as Explorer's
//                                 properties show it: one "Name=value" a line
//   install_probe folder NAME     a shell folder's path: programs (the
//                                 user's Start menu programs),
//                                 common_programs (every user's)
//   install_probe shortcut LNK    a shortcut's target, working folder and
//                                 icon, as the shell resolves them
// Exit status: 0 done, 1 usage, 2 not found or not readable.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: install_probe version FILE | folder programs|common_programs | shortcut LNK\n");
    return 1;
}

std::string narrow(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring wide(const char* text) {
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), size);
    return out;
}

int version(const char* file) {
    const std::wstring path = wide(file);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        std::fprintf(stderr, "install_probe: %s has no version resource\n", file);
        return 2;
    }
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return 2;

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return 2;
    auto print_version = [](const char* name, DWORD most, DWORD least) {
        std::printf("%s=%u.%u.%u.%u\n", name, unsigned(HIWORD(most)), unsigned(LOWORD(most)), unsigned(HIWORD(least)),
                    unsigned(LOWORD(least)));
    };
    print_version("FixedFileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    print_version("FixedProductVersion", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    std::printf("FileType=%s\n", fixed->dwFileType == VFT_APP ? "application" : "other");

    // The strings of the first language the file names, as Explorer takes them.
    struct Translation { WORD language, codepage; }* translations = nullptr;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation)) {
        std::fprintf(stderr, "install_probe: %s names no language for its version strings\n", file);
        return 2;
    }
    std::printf("Translation=%04x %u\n", translations[0].language, translations[0].codepage);
    static const wchar_t* const names[] = {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                                           L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"};
    for (const wchar_t* name : names) {
        wchar_t query[96];
        swprintf(query, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codepage, name);
        wchar_t* value = nullptr;
        if (VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&value), &length) && value) {
            std::printf("%s=%s\n", narrow(name).c_str(), narrow(value).c_str());
        }
    }
    return 0;
}

int folder(const char* name) {
    int id = 0;
    if (std::strcmp(name, "programs") == 0) id = CSIDL_PROGRAMS;
    else if (std::strcmp(name, "common_programs") == 0) id = CSIDL_COMMON_PROGRAMS;
    else return usage();
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) return 2;
    std::printf("%s\n", narrow(path).c_str());
    return 0;
}

int shortcut(const char* file) {
    if (FAILED(CoInitialize(nullptr))) return 2;
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    int status = 2;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(wide(file).c_str(), STGM_READ))) {
        wchar_t text[MAX_PATH];
        int icon_index = 0;
        if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) std::printf("Target=%s\n", narrow(text).c_str());
        if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) std::printf("WorkingDirectory=%s\n", narrow(text).c_str());
        if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &icon_index)))
            std::printf("Icon=%s,%d\n", narrow(text).c_str(), icon_index);
        status = 0;
    } else {
        std::fprintf(stderr, "install_probe: cannot read the shortcut %s\n", file);
    }
    if (persist) persist->Release();
    if (link) link->Release();
    CoUninitialize();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string command = argv[1];
    if (command == "version") return version(argv[2]);
    if (command == "folder") return folder(argv[2]);
    if (command == "shortcut") return shortcut(argv[2]);
    return usage();
}
