#pragma once
// What kind of build this is. A development build (PLATFORM_DEV_BUILD defined by the build)
// keeps the keyboard shortcuts and aids that designers use to try things out; a release build has none.
namespace platform {

#ifdef PLATFORM_DEV_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

// Whether the program may start threads of its own. A web build without shared memory has
// only the page's one thread: whatever would run beside the game runs in its frames instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace platform
