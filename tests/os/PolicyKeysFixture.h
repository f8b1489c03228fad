// Three policy keys of a test's own below HKEY_CURRENT_USER, removed with
// everything in them when the fixture goes. Each key starts missing.
#ifndef REZIDIDAZI_TESTS_OS_POLICYKEYSFIXTURE_H
#define REZIDIDAZI_TESTS_OS_POLICYKEYSFIXTURE_H

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/PolicyKeys.h"

namespace rztest {

class PolicyKeysFixture : public ::testing::Test {
 protected:
  PolicyKeysFixture()
      : mRoot("Software\\ReZididAziTest\\" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount64())),
        mKeys{{{HKEY_CURRENT_USER, mRoot + "\\0", "Policy"},
               {HKEY_CURRENT_USER, mRoot + "\\1", "Policy"},
               {HKEY_CURRENT_USER, mRoot + "\\2", "Policy"}}} {}
  ~PolicyKeysFixture() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, mRoot.c_str());
  }

  // Creates key `index` without its value.
  void CreateKey(int index) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, mKeys[index].key.c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Sets value `index` (creating its key) to `bytes` of `type`.
  void SetValue(int index, DWORD type, const std::vector<unsigned char>& bytes) const {
    CreateKey(index);
    ASSERT_EQ(
        RegSetKeyValueA(HKEY_CURRENT_USER, mKeys[index].key.c_str(), mKeys[index].value.c_str(),
                        type, bytes.data(), static_cast<DWORD>(bytes.size())),
        ERROR_SUCCESS);
  }
  void SetDword(int index, DWORD value) const {
    SetValue(index, REG_DWORD,
             {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)});
  }

  const std::string mRoot;
  ReZididAzi::platform::PolicyKeys mKeys;
};

}  // namespace rztest

#endif
