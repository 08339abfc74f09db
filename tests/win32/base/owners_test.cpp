// The owners of the engine's events and COM objects free what they hold once, on every way out.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "base/win32_owners.h"

namespace {

bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != 0;
}

TEST(UniqueHandle, ClosesItsHandleOnceWhenItGoes) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ASSERT_TRUE(event);
  {
    base::UniqueHandle owner(event);
    base::UniqueHandle next(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(next.Get(), event);
    {
      base::UniqueHandle gone(std::move(owner));  // owns nothing: closes nothing
    }
    EXPECT_TRUE(IsOpen(event)) << "closed by an owner that had given it away";
  }
  EXPECT_FALSE(IsOpen(event)) << "left open";
}

// Stands in for a COM interface: only Release matters to the owner.
struct Counted {
  int releases = 0;
  ULONG Release() {
    ++releases;
    return 0;
  }
};

TEST(ComPtr, ReleasesItsObjectOnceWhenItGoesOrTakesAnother) {
  Counted first, second;
  {
    base::ComPtr<Counted> owner;
    *owner.Receive() = &first;  // as a Create call hands out a new object
    base::ComPtr<Counted> next(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(first.releases, 0);
    *next.Receive() = &second;  // taking another gives up the one held
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(second.releases, 0);
  }
  EXPECT_EQ(first.releases, 1);
  EXPECT_EQ(second.releases, 1);
}

}  // namespace
