#pragma once

#include <string>

// The store page of the app with package identifier `packageId`: on the store's web site in
// development runs, through the store app's link on a device. Both prefixes are content.
std::string StorePageAddress(const std::string& webPrefix, const std::string& appPrefix,
                             const std::string& packageId);
