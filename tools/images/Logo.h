// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// The logo strip for the About box: the book and the name "Quillmere".
QImage logoImage();

constexpr int logoWidth = 322;
constexpr int logoHeight = 40;
