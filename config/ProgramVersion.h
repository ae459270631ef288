#pragma once

// Version constants shared by the whole program.
inline constexpr char PROGRAM_VERSION[] = "3.5.0";
inline constexpr char PROGRAM_VERSION_SHORT[] = "3.5.0";
// Marks this platform's block in the update file ("#" CURRENT_OS "_" COMPILATION_MODE "{").
#if defined(Q_OS_MACOS) || defined(__APPLE__)
inline constexpr char CURRENT_OS[] = "MACOSX";
#else
inline constexpr char CURRENT_OS[] = "LINUX";
#endif
inline constexpr char COMPILATION_MODE[] = "DYNAMIC";
