// Device facts of this machine: the region of the user's locale, a device identifier made
// once and kept in the data folder, reachability as a setting, and store pages that are
// logged (and handed to a browser only when one is configured).
#pragma once

#include <string>
#include <vector>

#include "platform/DeviceFacts.h"

namespace platform {

class LocalDeviceFacts final : public DeviceFacts {
  public:
    static constexpr const char* kStoreLink = "market://details?id=";

    explicit LocalDeviceFacts(const PlatformConfig& config) : m_config(config) {}

    std::string RegionCode() const override;
    const std::string& DeviceId() override;
    Reachability NetworkReachability() const override { return m_config.reachability; }
    void OpenStorePage(const std::string& packageId) override;

    // The store links opened, in order.
    const std::vector<std::string>& OpenedPages() const { return m_opened; }
    // The region of a locale such as "ko_KR.UTF-8"; empty when it names none.
    static std::string RegionOfLocale(const std::string& locale);

  private:
    const PlatformConfig& m_config;
    std::string m_strDeviceId;
    std::vector<std::string> m_opened;
};

}  // namespace platform
