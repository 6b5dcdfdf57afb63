/*
 * Fixes the type of LirraCheckAnswerTest to Single; the short constructor passes an empty project
 * path and a null element, as for a new page.
 */
#pragma once

#include "testmaker/pages/lirracheckanswertest.h"

class LirraSingleTest : public LirraCheckAnswerTest
{
    Q_OBJECT
public:
    explicit LirraSingleTest(QObject *parent = nullptr)
        : LirraCheckAnswerTest(LirraTestType::Single, QString(), QDomElement(), parent) {}
    LirraSingleTest(const QString &projectPath, const QDomElement &element, QObject *parent = nullptr)
        : LirraCheckAnswerTest(LirraTestType::Single, projectPath, element, parent) {}
};
