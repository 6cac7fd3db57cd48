// The version shows in three places: the About text that the user reads, the file's version
// resource that Explorer shows, and the manifest. The test program carries the same resources as
// kestrune.exe; all three must name one version.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "logdata/Cp936.h"
#include "ui/Texts.h"

namespace {

// Empty texts and a zeroed fixed block stand for a version that could not be read, which makes the
// test's checks fail.
struct FileVersion {
  std::wstring fileText, productText;
  VS_FIXEDFILEINFO fixed{};
};

FileVersion ReadOwnVersion() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  // The size is 0 when the program has no version resource; the version then stays empty.
  std::vector<char> data(GetFileVersionInfoSizeW(path, nullptr));
  FileVersion version;
  if (data.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(data.size()), data.data())) {
    return version;
  }
  auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    // Only the string table under this one language and code page key is read; a table under
    // another key gives empty texts.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\080403a8\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) {
      return std::wstring();
    }
    return std::wstring(value);
  };
  version.fileText = text(L"FileVersion");
  version.productText = text(L"ProductVersion");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The path "\\" asks for the fixed VS_FIXEDFILEINFO block; without it `fixed` stays zeroed.
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    version.fixed = *fixed;
  }
  return version;
}

std::string OwnManifest() {
  // Type 24 is RT_MANIFEST, and id 1 is the manifest an executable carries for itself.
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (!found) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  // The manifest is taken by its resource size, because its bytes are not NUL-terminated.
  return std::string(bytes, SizeofResource(nullptr, found));
}

TEST(Version, AboutTextVersionResourceAndManifestAgree) {
  const FileVersion version = ReadOwnVersion();
  ASSERT_FALSE(version.fileText.empty());
  EXPECT_EQ(version.productText, version.fileText);

  unsigned parts[4] = {};
  ASSERT_EQ(
      swscanf(version.fileText.c_str(), L"%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]),
      4);
  for (const DWORD packed : {version.fixed.dwFileVersionMS, version.fixed.dwProductVersionMS}) {
    EXPECT_EQ(HIWORD(packed), parts[0]);
    EXPECT_EQ(LOWORD(packed), parts[1]);
  }
  for (const DWORD packed : {version.fixed.dwFileVersionLS, version.fixed.dwProductVersionLS}) {
    EXPECT_EQ(HIWORD(packed), parts[2]);
    EXPECT_EQ(LOWORD(packed), parts[3]);
  }

  // The About text is stored in code page 936, so it is widened before the search; the version
  // must stand on a line of its own after its label.
  const std::wstring about = logdata::WideFromCp936(ui::text::kAboutText);
  EXPECT_NE(about.find(L"\r\n软件版本：v" + version.fileText + L"\r\n"), std::wstring::npos)
      << about.c_str();

  // The version is digits and dots, so its code page 936 form is the same bytes as ASCII and can
  // be searched for in the manifest's bytes.
  const std::string ascii = logdata::Cp936FromWide(version.fileText);
  EXPECT_NE(OwnManifest().find("name=\"Kestrune.LogViewer\" version=\"" + ascii + "\""),
            std::string::npos);
}

}  // namespace
