// What the platform tells of the device and its store: the region code, a device identifier,
// the network's reachability, and opening an app's page in the store.
#pragma once

#include <string>

#include "platform/PlatformConfig.h"

namespace platform {

class DeviceFacts {
  public:
    virtual ~DeviceFacts() = default;
    // Two capital letters, or empty when the device names no region.
    virtual std::string RegionCode() const = 0;
    virtual const std::string& DeviceId() = 0;
    virtual Reachability NetworkReachability() const = 0;
    virtual void OpenStorePage(const std::string& packageId) = 0;
};

}  // namespace platform
