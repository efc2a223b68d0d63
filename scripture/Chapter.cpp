// SPDX-License-Identifier: MIT
#include "scripture/Chapter.h"

#include <utility>

// A numbered chapter that starts without verses; ScriptureBuilder appends them.
Chapter::Chapter(QString number, QObject *parent)
    : QObject(parent)
    , number(std::move(number))
{}

Chapter::~Chapter() = default;
