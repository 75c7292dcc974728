/*
 * Drives the locator dialog through its own widgets and compares what the boxes, labels, prompts
 * and clipboard show afterwards. A new dialog is built before a test or data row and deleted after
 * it, so rows share no dialog state. The dialog gets a context whose prompts object records
 * messages, which lets a test check a refusal by reading the record. The data functions supply
 * input and expected text; the functions of the same name without the suffix put the input into
 * the boxes, click or press Enter, and compare. Expected coordinates are the texts the dialog
 * prints, so a change in rounding or arithmetic shows up here.
 */
#include "app/app_context.h"
#include "common/prompts.h"
#include "converter/locator_converter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Compared with the recorded prompt character for character, so a change of wording in the dialog
// has to be repeated here.
const QString InputError =
    QStringLiteral("A Maidenhead locator needs at least 4 characters. Examples: JO20, FN10, JO20AW...");

} // namespace

// Qt Test finds the private slots by name and pairs a slot with its "_data" twin. A data function
// runs before init(), when m_dialog is still null, so rows may hold plain values but nothing read
// from the dialog.
class TstLocatorConverter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opening_data();
    void opening();
    void hemisphereLists();
    void locatorToDecimal_data();
    void locatorToDecimal();
    void decimalToLocator_data();
    void decimalToLocator();
    void enterInLongitudeMovesToLatitude();
    void copy_data();
    void copy();
    void upperCasing_data();
    void upperCasing();
    void exitCloses();

private:
    // Declared before the context and the dialog pointer; m_context holds its address, so it has
    // to live as long as the dialogs built from that context.
    RecordingPrompts m_prompts;
    AppContext m_context;
    LocatorConverter* m_dialog = nullptr;
};

// Qt Test calls this before a test function and again for each of its data rows. That is why a row
// can rely on the opening state, such as "0°" in the upper labels and "none" as the locator.
void TstLocatorConverter::init()
{
    // The record belongs to the test object and outlives the dialog. Without clearing it, a
    // refusal from an earlier row would be counted in the next one.
    m_prompts.shown.clear();
    // Set before the dialog is constructed, so that the context is complete when the constructor
    // receives it.
    m_context.prompts = &m_prompts;
    m_dialog = new LocatorConverter(m_context);
    m_dialog->show();
}

// Also runs after a failed comparison, which returns early from the test function, so the dialog
// is deleted here and not at the end of the tests.
void TstLocatorConverter::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
}

// A row names a widget by its object name, then a Qt property and its expected value. The object
// names are therefore part of what is tested: renaming a widget breaks its rows even if the dialog
// looks the same.
void TstLocatorConverter::opening_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("property");
    // The value is a QVariant so that texts and numbers fit one column. A text literal becomes a
    // QString and a limit such as 6 an int, matching the types of the properties they are compared
    // with.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("title") << "LocatorConverter" << QByteArray("windowTitle") << QVariant("Locator Converter");
    QTest::newRow("outer frame") << "Frame1" << QByteArray("title")
                                 << QVariant("Maidenhead Locator Calculator/Converter");
    QTest::newRow("inner frame") << "Frame2" << QByteArray("title") << QVariant("Convert Locators");
    QTest::newRow("upper frame") << "Frame3" << QByteArray("title") << QVariant("Maiden to Decimal coordinates");
    QTest::newRow("lower frame") << "Frame4" << QByteArray("title") << QVariant("Decimal Coordinates to Maiden");
    QTest::newRow("locator caption") << "Label1" << QByteArray("text") << QVariant("Maidenhead:");
    QTest::newRow("locator box empty") << "Text1" << QByteArray("text") << QVariant("");
    QTest::newRow("locator box limit") << "Text1" << QByteArray("maxLength") << QVariant(6);
    QTest::newRow("locator box tip") << "Text1" << QByteArray("toolTip")
                                     << QVariant("Maidenhead locator, Example: JO20AW");
    QTest::newRow("upper OK") << "Command6" << QByteArray("text") << QVariant("OK");
    QTest::newRow("longitude caption") << "Label2" << QByteArray("text") << QVariant("Longitude:");
    QTest::newRow("latitude caption") << "Label3" << QByteArray("text") << QVariant("Latitude:");
    QTest::newRow("longitude result") << "Label4" << QByteArray("text") << QVariant("0°");
    QTest::newRow("latitude result") << "Label5" << QByteArray("text") << QVariant("0°");
    QTest::newRow("upper copy has no caption") << "Command10" << QByteArray("text") << QVariant("");
    QTest::newRow("longitude input caption") << "Label16" << QByteArray("text") << QVariant("Longitude:");
    QTest::newRow("latitude input caption") << "Label17" << QByteArray("text") << QVariant("Latitude:");
    QTest::newRow("longitude box limit") << "Text2" << QByteArray("maxLength") << QVariant(10);
    QTest::newRow("longitude box tip") << "Text2" << QByteArray("toolTip") << QVariant("Longitude, Example: 4.041");
    QTest::newRow("latitude box limit") << "Text3" << QByteArray("maxLength") << QVariant(10);
    QTest::newRow("latitude box tip") << "Text3" << QByteArray("toolTip") << QVariant("Latitude, Example: 50.93");
    QTest::newRow("east at start") << "Combo3" << QByteArray("currentText") << QVariant("E");
    QTest::newRow("north at start") << "Combo4" << QByteArray("currentText") << QVariant("N");
    QTest::newRow("lower OK") << "Command7" << QByteArray("text") << QVariant("OK");
    QTest::newRow("locator result caption") << "Label18" << QByteArray("text") << QVariant("Maidenhead:");
    QTest::newRow("locator result") << "Label19" << QByteArray("text") << QVariant("none");
    QTest::newRow("lower copy has no caption") << "Command9" << QByteArray("text") << QVariant("");
    // The ampersand marks the x as the mnemonic, from which Qt derives the Alt+X shortcut that
    // exitCloses() checks.
    QTest::newRow("exit") << "Command2" << QByteArray("text") << QVariant("E&xit");
}

void TstLocatorConverter::opening()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    // findChild() searches the children and not the object it is called on, so the title row,
    // whose control is the dialog itself, needs the comparison with the dialog's own name.
    QObject* object = control == m_dialog->objectName() ? m_dialog : m_dialog->findChild<QObject*>(control);
    QVERIFY2(object, qPrintable(control));
    // A property name the object does not know yields an invalid QVariant, so a misspelt property
    // fails here and does not pass unnoticed.
    QCOMPARE(object->property(property.constData()), value);
}

void TstLocatorConverter::hemisphereLists()
{
    QCOMPARE(m_dialog->controls().eastWestBox->count(), 2);
    QCOMPARE(m_dialog->controls().eastWestBox->itemText(0), QStringLiteral("E"));
    QCOMPARE(m_dialog->controls().eastWestBox->itemText(1), QStringLiteral("W"));
    QCOMPARE(m_dialog->controls().northSouthBox->count(), 2);
    QCOMPARE(m_dialog->controls().northSouthBox->itemText(0), QStringLiteral("N"));
    QCOMPARE(m_dialog->controls().northSouthBox->itemText(1), QStringLiteral("S"));
    // decimalToLocator() depends on this: setEditText() has no effect on a box that is not
    // editable, and one of its rows enters an "e" that is not in the list.
    QVERIFY(m_dialog->controls().eastWestBox->isEditable());
    // The copy buttons have an empty caption, so the icon is what tells the user what they are
    // for.
    QVERIFY(!m_dialog->controls().copyDecimalButton->icon().isNull());
    QVERIFY(!m_dialog->controls().copyLocatorButton->icon().isNull());
    // A second opening starts afresh: the lists are not filled twice.
    LocatorConverter again(m_context);
    // The second dialog exists beside m_dialog and is built from the same context, so entries
    // added to anything shared would show up as a count of 4.
    QCOMPARE(again.controls().eastWestBox->count(), 2);
    QCOMPARE(again.controls().northSouthBox->count(), 2);
}

void TstLocatorConverter::locatorToDecimal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    // A refused row expects one warning and the FN31PR coordinates still in the labels; the other
    // rows expect no prompt and new coordinates.
    QTest::addColumn<bool>("refused");
    // Each row starts after FN31PR has been converted, so a refusal shows that the labels stay.
    QTest::newRow("jo20aw with OK") << "jo20aw" << false << "JO20AW"
                                    << "4.041667E"
                                    << "50.9375N" << false;
    // Both ways of starting the conversion must agree. The result is the centre of the subsquare:
    // for the longitude, J gives 0, the 2 adds 4, A adds 0 and half a subsquare adds 0.041667,
    // which makes 4.041667E.
    QTest::newRow("jo20aw with Enter") << "jo20aw" << true << "JO20AW"
                                       << "4.041667E"
                                       << "50.9375N" << false;
    // Four characters are enough: the missing pair counts as LL, near the middle of the square. L
    // is 11, so the longitude is 4 + 11/12 + 1/24 = 4.958333. The box keeps the four characters as
    // typed.
    QTest::newRow("JO20 completed to JO20LL") << "JO20" << false << "JO20"
                                              << "4.958333E"
                                              << "50.47917N" << false;
    QTest::newRow("JO2 refused") << "JO2" << false << "JO2"
                                 << "72.70834W"
                                 << "41.72917N" << true;
    // Six characters fill the box, but the blanks do not count towards the minimum of 4, so three
    // remain and the input is refused. The box keeps its blanks.
    QTest::newRow("JO2 with blanks refused") << " JO2  " << true << " JO2  "
                                             << "72.70834W"
                                             << "41.72917N" << true;
    QTest::newRow("empty refused") << "" << false << ""
                                   << "72.70834W"
                                   << "41.72917N" << true;
    // Letters beyond the grid are calculated like any others, without a prompt. Z is 25, so the
    // longitude is 25 * 20 - 180 + 18 + 25/12 + 1/24 = 340.125.
    QTest::newRow("off the grid") << "ZZ99ZZ" << false << "ZZ99ZZ"
                                  << "340.125E"
                                  << "170.0625N" << false;
    // Characters are used by their distance from A or 0, even when negative: "?" is -2, "!" is -15
    // and "@" is -1, giving -40 - 180 - 30 - 1/12 + 1/24 = -250.0417, shown as west. The question
    // marks are escaped because two of them followed by "!" form a trigraph.
    QTest::newRow("no locator characters") << "\?\?!!@@" << false << "\?\?!!@@"
                                           << "250.0417W"
                                           << "125.0208S" << false;
}

void TstLocatorConverter::locatorToDecimal()
{
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, box);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(bool, refused);

    // A successful conversion first puts known coordinates in the labels. After a refusal they
    // must still be there, which the opening text "0°" could not tell apart from labels that had
    // been reset.
    m_dialog->controls().locatorBox->setText(QStringLiteral("FN31PR"));
    m_dialog->controls().toDecimalButton->click();
    QCOMPARE(m_dialog->controls().longitudeResult->text(), QStringLiteral("72.70834W"));

    m_dialog->controls().locatorBox->setText(typed);
    if (enter)
        QTest::keyClick(m_dialog->controls().locatorBox, Qt::Key_Return);
    else
        QTest::mouseClick(m_dialog->controls().toDecimalButton, Qt::LeftButton);

    // Enter presses no button of the dialog: it is still open.
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->controls().locatorBox->text(), box);
    QCOMPARE(m_dialog->controls().longitudeResult->text(), longitude);
    QCOMPARE(m_dialog->controls().latitudeResult->text(), latitude);
    if (refused) {
        // A failed QCOMPARE leaves the function, so the count also guards the access to the first
        // record below.
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown[0].text, InputError);
        QCOMPARE(m_prompts.shown[0].title, QStringLiteral("Input error"));
        QCOMPARE(m_prompts.shown[0].icon, Prompts::Icon::Warning);
        QCOMPARE(m_prompts.shown[0].buttons, Prompts::Buttons::Ok);
    } else {
        QVERIFY(m_prompts.shown.isEmpty());
        // After a successful conversion the whole text is selected, so the next character typed
        // replaces the old locator.
        QCOMPARE(m_dialog->controls().locatorBox->selectedText(), box);
        // The dialog keeps the result in these members as well as in the labels, and both must
        // hold the same text.
        QCOMPARE(m_dialog->longitudeText, longitude);
        QCOMPARE(m_dialog->latitudeText, latitude);
    }

    // Whatever came before, the dialog goes on working.
    m_dialog->controls().locatorBox->setText(QStringLiteral("QF56OD"));
    // This locator lies south of the equator, so the sign has to come out as a letter: F6 and D
    // give -40 + 6 + 3/24 + 1/48 = -33.85417, shown as 33.85417S.
    m_dialog->controls().toDecimalButton->click();
    QCOMPARE(m_dialog->controls().longitudeResult->text(), QStringLiteral("151.2083E"));
    QCOMPARE(m_dialog->controls().latitudeResult->text(), QStringLiteral("33.85417S"));
}

void TstLocatorConverter::decimalToLocator_data()
{
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("eastWest");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("northSouth");
    QTest::addColumn<bool>("enter");
    // These two columns hold the box texts after the conversion, which may differ from what was
    // typed because commas are replaced.
    QTest::addColumn<QString>("longitudeBox");
    QTest::addColumn<QString>("latitudeBox");
    QTest::addColumn<QString>("locator");
    QTest::newRow("commas become points") << "4,041"
                                          << "E"
                                          << "50,93"
                                          << "N" << false << "4.041"
                                          << "50.93"
                                          << "JO20AW";
    QTest::newRow("Enter in the latitude box") << "4.041"
                                               << "E"
                                               << "50.93"
                                               << "N" << true << "4.041"
                                               << "50.93"
                                               << "JO20AW";
    // West makes the longitude -77. Adding 180 gives 103: five fields of 20 (F), one square of 2
    // (1) and a remainder of 1 degree, which is 12 subsquares (M). The latitude 130.5 gives N, 0
    // and M in the same way.
    QTest::newRow("77 W 40.5 N") << "77"
                                 << "W"
                                 << "40.5"
                                 << "N" << false << "77"
                                 << "40.5"
                                 << "FN10MM";
    // The hemisphere letter acts on the signed number: west negates -4.041 to 4.041, so the
    // locator is the same as for 4.041 E.
    QTest::newRow("minus west equals east") << "-4.041"
                                            << "W"
                                            << "50.93"
                                            << "N" << false << "-4.041"
                                            << "50.93"
                                            << "JO20AW";
    // A lower-case "e" does not count as "E": the locator is that of longitude -4.041, where
    // 175.959 gives I, 7 and X.
    QTest::newRow("lower-case e keeps the sign") << "4.041"
                                                 << "e"
                                                 << "50.93"
                                                 << "N" << false << "4.041"
                                                 << "50.93"
                                                 << "IO70XW";
    QTest::newRow("south") << "151,2093"
                           << "E"
                           << "33.8688"
                           << "S" << false << "151.2093"
                           << "33.8688"
                           << "QF56OD";
    // The result label becomes empty, not "none", and no prompt appears.
    QTest::newRow("out of range gives no locator") << "999"
                                                   << "E"
                                                   << "0"
                                                   << "N" << false << "999"
                                                   << "0"
                                                   << "";
    // Text that is no number counts as 0, and 0/0 is JJ00AA. The comma in the latitude is replaced
    // all the same.
    QTest::newRow("no numbers") << "abc"
                                << "E"
                                << "x,y"
                                << "N" << false << "abc"
                                << "x.y"
                                << "JJ00AA";
    QTest::newRow("nothing typed") << ""
                                   << "W"
                                   << ""
                                   << "S" << true << ""
                                   << ""
                                   << "JJ00AA";
}

void TstLocatorConverter::decimalToLocator()
{
    QFETCH(QString, longitude);
    QFETCH(QString, eastWest);
    QFETCH(QString, latitude);
    QFETCH(QString, northSouth);
    QFETCH(bool, enter);
    QFETCH(QString, longitudeBox);
    QFETCH(QString, latitudeBox);
    QFETCH(QString, locator);

    m_dialog->controls().longitudeBox->setText(longitude);
    m_dialog->controls().eastWestBox->setEditText(eastWest);
    m_dialog->controls().latitudeBox->setText(latitude);
    m_dialog->controls().northSouthBox->setEditText(northSouth);
    // Enter converts from the latitude box; in the longitude box it moves on to the latitude, as
    // enterInLongitudeMovesToLatitude() checks.
    if (enter)
        QTest::keyClick(m_dialog->controls().latitudeBox, Qt::Key_Return);
    else
        QTest::mouseClick(m_dialog->controls().toLocatorButton, Qt::LeftButton);

    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->controls().longitudeBox->text(), longitudeBox);
    QCOMPARE(m_dialog->controls().latitudeBox->text(), latitudeBox);
    QCOMPARE(m_dialog->controls().locatorResult->text(), locator);
    QVERIFY(m_prompts.shown.isEmpty());
    // The upper frame is not touched by this conversion.
    QCOMPARE(m_dialog->controls().longitudeResult->text(), QStringLiteral("0°"));
}

void TstLocatorConverter::enterInLongitudeMovesToLatitude()
{
    // QApplication::focusWidget() reports a widget of the active window, so the test has to wait
    // for activation before it can check where the focus went.
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    m_dialog->controls().longitudeBox->setFocus();
    m_dialog->controls().longitudeBox->setText(QStringLiteral("4.041"));
    QTest::keyClick(m_dialog->controls().longitudeBox, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_dialog->controls().latitudeBox);
    // The opening text is still there, so Enter moved the focus without converting.
    QCOMPARE(m_dialog->controls().locatorResult->text(), QStringLiteral("none"));
    QVERIFY(m_dialog->isVisible());
}

void TstLocatorConverter::copy_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<bool>("convertLocator");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<bool>("convertCoordinates");
    QTest::addColumn<bool>("upperButton");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("upper copy right after opening") << "" << false << ""
                                                    << "" << false << true << "Locator:\nLongitude:0°\nLatitude:0°\n";
    // The label shows "none" but the copied text says NONE: the locator goes to the clipboard in
    // upper case.
    QTest::newRow("lower copy right after opening") << "" << false << ""
                                                    << "" << false << false << "Longitude:\nLatitude:\nLocator:NONE\n";
    // Copying upper-cases the locator box but does not convert it, so the coordinates are still
    // the opening ones.
    QTest::newRow("upper copy takes the box as it stands")
        << "jo20aw" << false << ""
        << "" << false << true << "Locator:JO20AW\nLongitude:0°\nLatitude:0°\n";
    QTest::newRow("upper copy after converting")
        << "jo20aw" << true << ""
        << "" << false << true << "Locator:JO20AW\nLongitude:4.041667E\nLatitude:50.9375N\n";
    // The points come from the conversion, which rewrites the boxes before the copy reads them.
    QTest::newRow("lower copy after converting")
        << "" << false << "4,041"
        << "50,93" << true << false << "Longitude:4.041\nLatitude:50.93\nLocator:JO20AW\n";
    QTest::newRow("lower copy without converting")
        << "" << false << "77"
        << "40.5" << false << false << "Longitude:77\nLatitude:40.5\nLocator:NONE\n";
}

void TstLocatorConverter::copy()
{
    QFETCH(QString, locator);
    QFETCH(bool, convertLocator);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(bool, convertCoordinates);
    QFETCH(bool, upperButton);
    QFETCH(QString, clipboard);

    // Known text replaces whatever was on the clipboard, so a button that copies nothing cannot
    // pass on a leftover from the previous row.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    m_dialog->controls().locatorBox->setText(locator);
    if (convertLocator)
        m_dialog->controls().toDecimalButton->click();
    m_dialog->controls().longitudeBox->setText(longitude);
    m_dialog->controls().latitudeBox->setText(latitude);
    if (convertCoordinates)
        m_dialog->controls().toLocatorButton->click();
    QTest::mouseClick(upperButton ? m_dialog->controls().copyDecimalButton : m_dialog->controls().copyLocatorButton,
                      Qt::LeftButton);

    QString expected = clipboard;
#ifdef Q_OS_WIN
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
#endif
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TstLocatorConverter::upperCasing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selectFrom");   // -1: no selection, caret at selectLength
    QTest::addColumn<int>("selectLength"); // negative: the caret stands at the selection's start
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("selected");
    QTest::newRow("typing jo20") << "" << -1 << 0 << "type jo20"
                                 << "JO20" << 4 << "";
    QTest::newRow("a letter typed in the middle") << "jo20" << -1 << 2 << "type a"
                                                  << "JOA20" << 3 << "";
    // setText() and a typed digit leave the letters as they are; it takes a typed letter, Ctrl+A
    // or leaving the box to upper-case them.
    QTest::newRow("a digit does not upper-case") << "jo" << -1 << 2 << "type 2"
                                                 << "jo2" << 3 << "";
    QTest::newRow("select all with Ctrl+A keeps the selection") << "jo20aw" << -1 << 6 << "ctrl+a"
                                                                << "JO20AW" << 6 << "JO20AW";
    QTest::newRow("leaving the box") << "jo20" << -1 << 2 << "focus out"
                                     << "JO20" << 2 << "";
    QTest::newRow("leaving the window keeps the selection") << "jo20aw" << 1 << 3 << "window out"
                                                            << "JO20AW" << 4 << "O20";
    // A negative length selects backwards from position 4 to 1. Replacing the text must restore
    // the direction too, or the caret would end up at 4.
    QTest::newRow("selection made leftwards") << "jo20aw" << 4 << -3 << "window out"
                                              << "JO20AW" << 1 << "O20";
}

void TstLocatorConverter::upperCasing()
{
    QFETCH(QString, start);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, action);
    QFETCH(QString, box);
    QFETCH(int, caret);
    QFETCH(QString, selected);

    QLineEdit* text1 = m_dialog->controls().locatorBox;
    text1->setText(start);
    if (selectFrom < 0)
        text1->setCursorPosition(selectLength);
    else
        text1->setSelection(selectFrom, selectLength);

    if (action.startsWith(QLatin1String("type "))) {
        QTest::keyClicks(text1, action.mid(5));
    } else if (action == QLatin1String("ctrl+a")) {
        QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
    } else {
        // QLineEdit drops its selection when it loses focus through Tab but keeps it when the
        // window is deactivated, so the rows that expect a selection need the second reason.
        const Qt::FocusReason reason =
            action == QLatin1String("focus out") ? Qt::TabFocusReason : Qt::ActiveWindowFocusReason;
        // The event goes straight to the box, so the row does not depend on the window system.
        // sendEvent() returns after delivery and does not take ownership, so the event can live on
        // the stack.
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QApplication::sendEvent(text1, &focusOut);
    }

    QCOMPARE(text1->text(), box);
    QCOMPARE(text1->cursorPosition(), caret);
    QCOMPARE(text1->selectedText(), selected);
}

void TstLocatorConverter::exitCloses()
{
    QVERIFY(m_dialog->isVisible());
    QTest::mouseClick(m_dialog->controls().exitButton, Qt::LeftButton);
    // Closing must hide the dialog without deleting it, because the next check and cleanup() still
    // use the object.
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->controls().exitButton->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
}

QTEST_MAIN(TstLocatorConverter)
#include "tst_locator_converter.moc"
