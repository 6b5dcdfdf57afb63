/*
 * Gives QML slots to edit the two texts and invokable getters to read them back. As the setters
 * emit nothing, a view reads the getters again on updateContent.
 */
#pragma once
// The title page: the test's title and description.

#include "testmaker/pages/formattedtext.h"
#include "testmaker/pages/lirracustomtest.h"

class LirraMainPage : public LirraCustomTest
{
    Q_OBJECT
public:
    explicit LirraMainPage(QObject *parent = nullptr);

    void readXml(const QDomElement &element) override;
    QDomElement writeXml(QDomDocument &document) override;
    bool filled() override;

    // Returns a copy; changing it does not affect the page.
    FormattedText titleText() const { return m_title; }
    FormattedText descriptionText() const { return m_description; }

public slots:
    void clear() override;
    void setTitle(QString title);
    void setTitleFont(QFont titleFont);
    // Takes a colour name, while the description setter takes a QColor.
    void setTitleColor(QString color);
    void setTitleAligment(int aligment);
    void setDescription(QString description);
    void setDescriptionFont(QFont descFont);
    void setDescriptionColor(QColor color);
    void setDescriptionAligment(int aligment);

public:
    Q_INVOKABLE QString title() const { return m_title.text; }
    Q_INVOKABLE QFont titleFont() const { return m_title.font; }
    // In the form "#rrggbb", without alpha.
    Q_INVOKABLE QString titleColor() const { return m_title.color.name(); }
    // The alignment is stored as a plain int and turned into Qt flags only here.
    Q_INVOKABLE Qt::Alignment titleAligment() const { return Qt::Alignment(m_title.alignment); }
    Q_INVOKABLE QString description() const { return m_description.text; }
    Q_INVOKABLE QFont descriptionFont() const { return m_description.font; }
    Q_INVOKABLE QString descriptionColor() const { return m_description.color.name(); }
    Q_INVOKABLE Qt::Alignment descriptionAligment() const { return Qt::Alignment(m_description.alignment); }

signals:
    // Tells that both texts may have changed together, after clear() or readXml().
    void updateContent();

private:
    FormattedText m_title;
    FormattedText m_description;
};
