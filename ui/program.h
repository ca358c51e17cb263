#pragma once

#include "screen_host.h"

namespace ui {

// The whole program: the look every screen shares and the host of its windows. It ends the
// event loop when its last window closes.
class Program {
public:
    Program();
    void start();
    ScreenHost& host() { return m_host; }

private:
    ScreenHost m_host;
};

} // namespace ui
