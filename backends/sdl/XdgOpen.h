// The desktop's way of opening an address: xdg-open, started without a shell and never waited on.
#pragma once
#include "platform/Backend.h"

namespace sky {

class XdgOpen : public DeviceActions {
public:
    void OpenURL(const std::string& url) override;
};

} // namespace sky
