// SPDX-License-Identifier: MIT
#include "scripture/Verse.h"

#include <utility>

// Moves both strings into the fields and leaves ownership to any parent.
Verse::Verse(QString number, QString text, QObject *parent)
    : QObject(parent)
    , number(std::move(number))
    , text(std::move(text))
{}

Verse::~Verse() = default;
