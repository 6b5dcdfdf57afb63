// Qt's own file dialogs as the programs show them: Russian texts from Qt's
// catalogues, and a size and text a finger can use.

#include "workspace/utils/filedialogsizer.h"

#include "platform/environment.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

// The sizer is tried in two ways: as an event filter on the whole application, and by calling
// enlarge() directly on a dialog that is not shown.
class TestFileDialogs : public QObject
{
    Q_OBJECT

private:
    // One character from U+0400 to U+04FF is enough, so mixed text passes; empty or purely Latin
    // text does not.
    static bool hasCyrillic(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x0400 && c.unicode() <= 0x04ff)
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // A failure here skips the other tests, which would otherwise meet untranslated texts.
        QVERIFY(platform::installQtTranslations(*qApp));
    }

    void qtTextsAreRussian_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("text");
        // Context and source text together form the lookup key, so the ampersands and colons have
        // to match Qt's own sources exactly.
        QTest::newRow("folder label") << "QFileDialog" << "Look in:";
        QTest::newRow("file name label") << "QFileDialog" << "File &name:";
        QTest::newRow("save button") << "QFileDialog" << "&Save";
        QTest::newRow("cancel button") << "QPlatformTheme" << "Cancel";
    }

    void qtTextsAreRussian()
    {
        QFETCH(QString, context);
        QFETCH(QString, text);
        // translate() returns the source text when no catalogue has an entry, so a missing
        // translation shows up as Latin text and fails the check.
        const QString shown = QCoreApplication::translate(context.toLatin1(), text.toLatin1());
        QVERIFY2(hasCyrillic(shown), qPrintable(shown));
    }

    // A widget dialog as Qt Quick's file dialog opens it on Linux.
    void dialogShowsRussianAndLarge()
    {
        FileDialogSizer sizer;
        // The filter has to be in place before show(), since it can act only on events delivered
        // after its installation.
        qApp->installEventFilter(&sizer);
        QFileDialog dialog(nullptr, QStringLiteral("Сохранить проект"), QDir::homePath());
        // Forces Qt's widget dialog; a native one would leave no labels and buttons to inspect
        // below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        qApp->removeEventFilter(&sizer);

        const QRect area = dialog.screen()->availableGeometry();
        // The one pixel of slack absorbs rounding: three quarters of 1366 is 1024.5, so a width of
        // 1024 passes.
        QVERIFY2(dialog.width() >= area.width() * 0.75 - 1 && dialog.height() >= area.height() * 0.75 - 1,
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(dialog.width()).arg(dialog.height())
                                .arg(area.width()).arg(area.height())));
        QVERIFY(dialog.width() <= area.width() && dialog.height() <= area.height());
        QVERIFY(dialog.font().pixelSize() >= FileDialogSizer::fontPixelSize);

        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        // One Russian label is enough here, while the loop below demands it of each button.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return hasCyrillic(l->text()); }));
        const QList<QPushButton *> buttons = dialog.findChild<QDialogButtonBox *>()->findChildren<QPushButton *>();
        QVERIFY(!buttons.isEmpty());
        for (QPushButton *button : buttons) {
            QVERIFY2(hasCyrillic(button->text()), qPrintable(button->text()));
            QVERIFY(button->height() >= 44);
        }
    }

    // A dialog the user made larger stays so; none grows past the screen.
    void largerDialogKept()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Ten pixels short of the area is still well above three quarters of it: on 800x600 that
        // is 790x590 against 600x450, so nothing may change.
        dialog.resize(area.width() - 10, area.height() - 10);
        FileDialogSizer::enlarge(dialog);
        QCOMPARE(dialog.size(), QSize(area.width() - 10, area.height() - 10));
        // Twice the area in both directions, so enlarge() has to shrink the dialog here despite
        // its name.
        dialog.resize(area.width() * 2, area.height() * 2);
        FileDialogSizer::enlarge(dialog);
        QVERIFY(dialog.width() <= area.width() && dialog.height() <= area.height());
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
