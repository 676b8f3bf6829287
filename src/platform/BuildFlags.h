#pragma once
// What kind of build this is. A development build (PLATFORM_DEV_BUILD defined by the build)
// keeps the keyboard shortcuts and aids that designers use to try things out; a release build has none.
namespace platform {

#ifdef PLATFORM_DEV_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

}  // namespace platform
