#pragma once
// The enumerations QML uses to talk about pages and content blocks.

#include <QObject>

class LirraTestType : public QObject
{
    Q_OBJECT
public:
    enum TestType { Main = 0, Empty = 1, Text = 2, Single = 3, Multi = 4 };
    Q_ENUM(TestType)
};

class LirraResourceType : public QObject
{
    Q_OBJECT
public:
    enum ResourceType { Picture = 0, Video = 1, Text = 2 };
    Q_ENUM(ResourceType)
};
