#pragma once

class QScreen;
class QWidget;

// The screen a widget is on, or the primary screen for a widget not yet
// placed (or none given); nullptr only when there is no screen at all.
const QScreen* screenOf(const QWidget* widget);
