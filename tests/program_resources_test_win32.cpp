// main.exe's file properties and manifest, read back from the built program
// the way Explorer's properties page and the program loader read them.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

std::wstring program() { return fs::absolute(testing_support::program_path()).wstring(); }

std::wstring widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

TEST(ProgramResources, VersionInformation) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(program().c_str(), &ignored);
    ASSERT_NE(size, 0u) << "main.exe has no version information";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program().c_str(), 0, size, info.data()));

    auto text = [&info](const std::wstring& name) -> std::wstring {
        void* value = nullptr;
        UINT length = 0;
        std::wstring path = L"\\StringFileInfo\\040904B0\\" + name;
        if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return L"(missing)";
        return static_cast<const wchar_t*>(value);
    };
    const std::wstring version = widened(TALLY_VERSION);
    EXPECT_EQ(text(L"FileVersion"), version);
    EXPECT_EQ(text(L"ProductVersion"), version);
    EXPECT_EQ(text(L"ProductName"), L"Contribution tally");
    EXPECT_EQ(text(L"FileDescription"), L"Contribution tally: zero list and summary report");
    EXPECT_EQ(text(L"OriginalFilename"), L"main.exe");

    // The numbers that Windows compares, from the same version.
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    wchar_t numbers[64];
    swprintf(numbers, 64, L"%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
             HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, version);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// Wine does not enforce MAX_PATH, so the long-path tests pass there with or
// without the manifest: this check is what stands for Windows, where
// longPathAware lets paths beyond MAX_PATH through. The manifest is read by
// the system's own activation-context parser, so one it would reject fails.
TEST(ProgramResources, ManifestAsTheLoaderReadsIt) {
    const std::wstring exe = program();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = exe.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);  // CREATEPROCESS_MANIFEST_RESOURCE_ID
    HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest the system accepts, error " << GetLastError();

    wchar_t setting[16] = L"";
    SIZE_T written = 0;
    BOOL found = QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                      L"longPathAware", setting, 16, &written);
    ReleaseActCtx(context);
    ASSERT_TRUE(found) << "error " << GetLastError();
    EXPECT_EQ(std::wstring(setting), L"true");
}

TEST(ProgramResources, ManifestText) {
    HMODULE module =
        LoadLibraryExW(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(resource, nullptr) << "main.exe has no manifest";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    const std::string manifest(bytes, SizeofResource(module, resource));
    FreeLibrary(module);

    const char* expected[] = {
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>",
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // Windows 10 and 11
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // Windows 8.1
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // Windows 8
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // Windows 7
    };
    for (const char* line : expected) EXPECT_NE(manifest.find(line), std::string::npos) << line;
}

}  // namespace
