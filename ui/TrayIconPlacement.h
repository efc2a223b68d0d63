// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QObject;

// The longest the first balloon waits for the tray to place the icon: a slow tray must not hold
// back the day's verse.
constexpr int kTrayPlacementLimitMs = 1000;

// Runs `then` once the docked XEmbed tray icon is on screen, so that a balloon shown then points
// at the icon instead of at the screen's corner; after `limitMs` it runs anyway. Where no XEmbed
// icon waits to be docked (a D-Bus tray, no tray at all, an icon already in place) it runs at once.
// Nothing runs once `context` is gone.
void whenTrayIconPlaced(QObject *context, std::function<void()> then,
                        int limitMs = kTrayPlacementLimitMs);
