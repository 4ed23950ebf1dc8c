#pragma once
// Store pages the game opens (configuration). Web addresses of the store, so a phone's store
// app and a desktop's browser both open them.
namespace services {

inline constexpr const char* kGameStorePage =
    "https://play.google.com/store/apps/details?id=com.primeval.safari";
inline constexpr const char* kDeveloperStorePage = "https://play.google.com/store/apps/dev?id=Primeval+Games";

}  // namespace services
