// Stand-in for the macOS SDK's header of that name (see README.md beside it): built for macOS 12 and later
// with the macOS 15 SDK; no other Apple platform.
#pragma once
#define __MAC_NA 9999
#define __IPHONE_NA 99999
#define __TVOS_NA 99999
#define __WATCHOS_NA 99999
#define __MAC_12_0 120000
#define __MAC_15_0 150000
#define __MAC_OS_X_VERSION_MIN_REQUIRED __MAC_12_0
#define __MAC_OS_X_VERSION_MAX_ALLOWED __MAC_15_0
