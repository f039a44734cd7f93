/*
 * Turns the control names that test tables hold as text into the catalog's own widgets, so that a
 * row can name a control before any window exists.
 */
#pragma once

#include "platform/picturebox.h"
#include "platform/vbscrollbar.h"
#include "ui/catalog/frmcatalog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

// The catalog's controls by the names the window gives them, for tables of
// named rows.
namespace catalogtesting {

// "scl(4)", "picStyle(0)", "cmdGenerate" ... as the window names them.
inline QWidget* control(const frmCatalog* catalog, const QString& name)
{
    // Compiled once and anchored at both ends: "scl(4)" splits into "scl" and 4, while "sclPage"
    // does not match and goes on to the table below.
    static const QRegularExpression indexed(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    if (const QRegularExpressionMatch match = indexed.match(name); match.hasMatch()) {
        const int index = match.captured(2).toInt();
        if (match.captured(1) == QLatin1String("scl"))
            return catalog->scl[index];
        if (match.captured(1) == QLatin1String("lbl"))
            return catalog->lbl[index];
        // The index is used unchecked, so a row must name a control that exists.
        return catalog->picStyle[index];
    }
    // Built anew on each call, since the pointers belong to the catalog passed in.
    const QList<std::pair<QString, QWidget*>> named {
        { QStringLiteral("Frame1"), catalog->Frame1 },
        { QStringLiteral("sclPage"), catalog->sclPage },
        { QStringLiteral("Label1"), catalog->Label1 },
        { QStringLiteral("Label2"), catalog->Label2 },
        { QStringLiteral("Label3"), catalog->Label3 },
        { QStringLiteral("Select"), catalog->Select },
        { QStringLiteral("cmdGenerate"), catalog->cmdGenerate },
        { QStringLiteral("cmdUnload"), catalog->cmdUnload },
    };
    for (const auto& [controlName, widget] : named)
        if (controlName == name)
            return widget;
    return nullptr;
}

} // namespace catalogtesting
