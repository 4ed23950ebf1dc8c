#pragma once
// Store pages the game opens (configuration).
namespace services {

inline constexpr const char* kGameStorePage = "market://details?id=com.primeval.safari";
inline constexpr const char* kDeveloperStorePage = "market://dev?id=Primeval+Games";

}  // namespace services
