#pragma once

// The source name the kernel's own assertion reports carry.
inline constexpr const char* kKernelSource = "kernel/kernel";
