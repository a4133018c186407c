/*
 * Checks the program's dialog layer and its one-window forms against scripted and real Qt boxes. A
 * ScriptedProvider becomes the current provider while it lives, answers boxes from its queued
 * answers, and records what each box showed. msgBox and the file dialogs go through whichever
 * provider is current. Messages told with msgBoxLater wait in a queue that the event loop drains
 * after the caller returns, one box at a time; a box that throws is reported by a further notice
 * and does not stop the queue.
 */
#include "platform/Dialogs.h"
#include "platform/FormInstance.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Dialogs;

TEST(Dialogs, ScriptedProviderAnswersInOrderAndRecords) {
    ScriptedProvider script;
    // Only one answer is scripted, so the first box gets No and the second, with the script used
    // up, gets Yes.
    script.answer(Answer::No);
    EXPECT_EQ(msgBox("Sure?", Buttons::YesNo, Icon::Question, "Title"), Answer::No);
    EXPECT_EQ(msgBox("Again?", Buttons::YesNo, Icon::Question, "Title"), Answer::Yes);
    ASSERT_EQ(script.records().size(), 2u);
    EXPECT_EQ(script.records()[0].title, "Title");
    EXPECT_EQ(script.records()[0].text, "Sure?");
    EXPECT_EQ(script.records()[0].icon, Icon::Question);
    EXPECT_EQ(script.records()[1].buttons, Buttons::YesNo);
}

TEST(Dialogs, ScriptedFileDialogsCancelWhenEmpty) {
    ScriptedProvider script;
    script.file("/tmp/a");
    // The scripted name has no extension, so the save dialog adds the default "raw". The next
    // dialog finds the script empty and answers as a cancel would, with an empty string.
    EXPECT_EQ(current().saveFile({"Save", "/tmp", "Logs|*.raw", "raw", ""}), "/tmp/a.raw");
    EXPECT_EQ(current().openFile({"Open", "/tmp", "", "", ""}), QString());
}

TEST(Dialogs, ProviderIsRestoredAfterTheScript) {
    // The scripted provider swaps itself in when it is built and puts back the previous provider
    // when it is destroyed.
    Provider* before = &current();
    {
        ScriptedProvider script;
        EXPECT_EQ(&current(), &script);
    }
    EXPECT_EQ(&current(), before);
}

namespace {
class Probe : public QWidget {
public:
    static constexpr Floor HomeFloor = Floor::Platform;
    Probe() { ++made; }
    // Counts constructions across get and unload, so the test can tell a reused window from a new
    // one.
    static inline int made = 0;
};
} // namespace

TEST(Dialogs, MessagesToldLaterShowOneAtATimeOnceTheCallerHasReturned) {
    // A provider whose box stays open a while, running the event loop inside it
    // as a real modal box does.
    class Modal : public Dialogs::ScriptedProvider {
    public:
        Dialogs::Answer message(const QString& title, const QString& text, Dialogs::Buttons b,
                                Dialogs::Icon i, Dialogs::DefaultButton d) override {
            // open rises on entry and falls only after the event loop has run inside the box. A
            // later message shown inside this box would push maxOpen to 2.
            ++open;
            maxOpen = std::max(maxOpen, open);
            const Dialogs::Answer a = ScriptedProvider::message(title, text, b, i, d);
            if (text == "first") // told while the first is open: waits its turn
                Dialogs::msgBoxLater("second", Dialogs::Icon::Exclamation, "T");
            QTest::qWait(20);
            --open;
            return a;
        }
        int open = 0;
        int maxOpen = 0;
    } modal;
    // Both calls return before any box opens. The identical second call finds the same message
    // already waiting, so only one "first" is shown.
    Dialogs::msgBoxLater("first", Dialogs::Icon::Critical, "T");
    Dialogs::msgBoxLater("first", Dialogs::Icon::Critical, "T"); // waiting already
    EXPECT_TRUE(modal.records().empty()) << "nothing shown inside the caller";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs::laterWaiting() == 0; }, 5000));
    EXPECT_EQ(modal.texts(), (QStringList{"first", "second"}));
    EXPECT_EQ(modal.maxOpen, 1);
    EXPECT_EQ(modal.records()[0].icon, Dialogs::Icon::Critical);
}

TEST(Dialogs, AMessageToldLaterWhoseBoxFailsLetsTheNextOnesShow) {
    class Failing : public Dialogs::ScriptedProvider {
    public:
        Dialogs::Answer message(const QString& title, const QString& text, Dialogs::Buttons b,
                                Dialogs::Icon i, Dialogs::DefaultButton d) override {
            if (text == "fails")
                throw std::bad_alloc();
            return ScriptedProvider::message(title, text, b, i, d);
        }
    } failing;
    Dialogs::msgBoxLater("fails", Dialogs::Icon::Critical, "T");
    Dialogs::msgBoxLater("next", Dialogs::Icon::Critical, "T");
    // The thrown std::bad_alloc must be caught by the queue, which then goes on to "next".
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs::laterWaiting() == 0; }, 5000))
        << "the later messages stopped at the box that failed";
    EXPECT_TRUE(failing.texts().contains("next"));
    const auto told = std::find_if(failing.records().begin(), failing.records().end(),
                                   [](const auto& r) { return r.title == "Message not shown"; });
    ASSERT_NE(told, failing.records().end()) << "the failed box is told";
    EXPECT_TRUE(told->text.contains("std::bad_alloc")) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains("fails")) << "it says which message it was";
}

TEST(Dialogs, ABoxThatAlwaysFailsIsTriedOnceForTheMessageAndOnceForItsNotice) {
    class AlwaysFailing : public Dialogs::ScriptedProvider {
    public:
        Dialogs::Answer message(const QString& title, const QString& text, Dialogs::Buttons,
                                Dialogs::Icon, Dialogs::DefaultButton) override {
            tried << title + ": " + text;
            throw std::bad_alloc();
        }
        QStringList tried;
    } failing;
    Dialogs::msgBoxLater("first", Dialogs::Icon::Critical, "T");
    Dialogs::msgBoxLater("second", Dialogs::Icon::Critical, "T");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs::laterWaiting() == 0; }, 5000))
        << failing.tried.size() << " boxes tried, still " << Dialogs::laterWaiting() << " waiting";
    QTest::qWait(50); // nothing comes back once the queue is empty
    EXPECT_EQ(Dialogs::laterWaiting(), 0);
    // Two messages plus one notice each: the notices fail too, but a failed notice raises no
    // further notice, so the count stops at 4.
    ASSERT_EQ(failing.tried.size(), 4) << failing.tried.join('\n').toStdString();
    EXPECT_EQ(failing.tried[0], "T: first");
    EXPECT_EQ(failing.tried[1], "T: second");
    EXPECT_TRUE(failing.tried[2].startsWith("Message not shown: "))
        << failing.tried[2].toStdString();
    EXPECT_TRUE(failing.tried[3].startsWith("Message not shown: "))
        << failing.tried[3].toStdString();
}

TEST(FormInstance, OneWindowUntilUnloaded) {
    Probe& a = FormInstance<Probe>::get();
    Probe& b = FormInstance<Probe>::get();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Probe::made, 1);
    // After unload the next get() builds a fresh window, raising made to 2. The final unload
    // leaves no window behind for later tests.
    FormInstance<Probe>::unload();
    EXPECT_FALSE(FormInstance<Probe>::loaded());
    FormInstance<Probe>::get();
    EXPECT_EQ(Probe::made, 2);
    FormInstance<Probe>::unload();
}

TEST(Dialogs, TheWindowWorkedInGetsTheKeyboardBackAfterAMessage) {
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // message() does not return until the box is shut, so the timer closes it from inside the
    // box's own modal loop.
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    QtProvider qt;
    qt.message("Title", "Text", Buttons::Ok, Icon::Information, DefaultButton::First);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000));
}

// Enter on a box answers its default button, on the real box as in the script.
TEST(Dialogs, EnterGivesTheDefaultButton) {
    struct Case {
        Buttons buttons;
        DefaultButton which;
        Answer expected;
    };
    for (const Case& c : {Case{Buttons::YesNo, DefaultButton::First, Answer::Yes},
                          Case{Buttons::YesNo, DefaultButton::Second, Answer::No},
                          Case{Buttons::YesNoCancel, DefaultButton::Third, Answer::Cancel},
                          Case{Buttons::Ok, DefaultButton::Second, Answer::Ok}}) {
        // Each case presses Return on whatever modal box is open 50 ms later. The Ok-only case
        // names the second button as default, yet with one button the answer is still Ok.
        QTimer::singleShot(50, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        QtProvider qt;
        EXPECT_EQ(qt.message("Title", "Sure?", c.buttons, Icon::Question, c.which), c.expected);
        // With no scripted answers, the script must give the same answer as the real box and
        // record which default was asked for.
        ScriptedProvider script;
        EXPECT_EQ(msgBox("Sure?", c.buttons, Icon::Question, "Title", c.which), c.expected);
        EXPECT_EQ(script.records().at(0).defaultButton, c.which);
    }
}
