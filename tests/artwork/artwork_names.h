#pragma once

#include "tests/support/qt_printers.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

// The names the game's pictures go by, spelled out here on their own so the
// tests do not borrow them from the code under test.
namespace artwork_test {

// The resource folder the build puts the pictures in.
inline const QString kFolder = QStringLiteral(":/cards");

inline const QString kRanks = QStringLiteral("A23456789TJQK");
// Resource suit letters: clubs, diamonds, hearts, spades.
inline const QString kSuits = QStringLiteral("CDHS");

inline QStringList FaceNames()
{
    QStringList names;
    for (const QChar s : kSuits)
        for (const QChar r : kRanks)
            names << QString(r) + s;
    return names;
}

inline QStringList BackNames()
{
    QStringList names;
    for (int d = 1; d <= 10; ++d)
        names << QStringLiteral("BACK%1").arg(d);
    return names;
}

inline QStringList AllNames()
{
    return FaceNames() + BackNames();
}

// Test names for cases made from picture names: "AC", "BACK1" ...
inline std::string PictureName(const ::testing::TestParamInfo<QString>& param)
{
    return param.param.toStdString();
}

} // namespace artwork_test
