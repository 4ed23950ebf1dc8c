#pragma once
// The network test every ad request, store link and rewarded offer makes first: the internet
// counts as reachable by carrier data or by local network; anything else is offline.
namespace services {

bool InternetReachable();

}  // namespace services
