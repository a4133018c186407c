// Each value key of the RPM scale editor moves the selected bar to a value the
// unit holds beyond the one it shows, both ways, at every speed: high up the
// scale one timer period is more than the 10 (or 100) RPM of the key's step, and
// the bar goes to the next period. At the end of the range the bar stays. Real
// keys (the arrows, Page Up and the numeric pad) into the editor opened from the
// main window's menu, off-line on the map and on-line against the simulated unit
// (the bytes it holds after the editor's Apply).

#include "core/UnitImage.h"
#include "platform/NumberRules.h"
#include "tests/setup/ScaleWindowSupport.h"
#include "tests/support/CaseNames.h"

namespace {

struct KeyStep {
    const char* name;
    int cylinders;
    int bar;
    int period; // the bar's timer period before the key
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int periodAfter;
    int shownAfter; // the RPM the editor shows for it
    bool online;
};

// The map's scale around the bar: 400 + 850 n RPM, rising far enough apart that
// no bar is pushed by the spacing rule.
int Scale_Period(int n, int cylinders) {
    return static_cast<int>(
        NumberRules::RoundEven(TimerClock / static_cast<float>(cylinders) / (400.0f + 850.0f * n)));
}

class RpmKeyStep : public ScaleWindowTest, public ::testing::WithParamInterface<KeyStep> {
protected:
    int imagePeriod(int n) const { return ParamBlock[224 + 2 * n] * 256 + ParamBlock[225 + 2 * n]; }
    int unitPeriod(int n) const {
        return unit.byte(4, 224 + 2 * n) * 256 + unit.byte(4, 225 + 2 * n);
    }
    int rowWrites() const {
        int n = 0;
        for (const QByteArray& f : unit.frames())
            n += !f.isEmpty() && f[0] == '<';
        return n;
    }
    // The scale with the case's bar, in the unit before the read-out or in the
    // map off-line, before the editor opens.
    void openEditorOnTheCase(const KeyStep& c) {
        const auto put = [&](int address, int value) {
            if (c.online)
                unit.setByte(4, address, value);
            else
                ParamBlock[address] = static_cast<std::int16_t>(value);
        };
        if (!c.online)
            openWired();
        put(Idx_Cylinders, c.cylinders);
        for (int n = 0; n < 16; ++n) {
            const int p = n == c.bar ? c.period : Scale_Period(n, c.cylinders);
            put(224 + 2 * n, p / 256);
            put(225 + 2 * n, p % 256);
        }
        if (c.online)
            openOnlineWired();
        else
            window->Redraw_Shown_Map(); // the map as it stands now
        ASSERT_EQ(imagePeriod(c.bar), c.period);
    }
};

} // namespace

TEST_P(RpmKeyStep, TheKeyMovesTheBarToTheNextValueTheUnitHolds) {
    const KeyStep& c = GetParam();
    openEditorOnTheCase(c);
    frmScaleRPM& e = openRpm();
    const auto opened = bytes(0, 256);
    clickBar(e, c.bar);
    const QString before = e.lblRPM_Now->text();
    const QString maxBefore = e.lblMaxRpm->text();
    const QString minBefore = e.lblMinRpm->text();
    unit.clearFrames();

    press(e, c.key, c.modifiers);
    const bool moves = c.periodAfter != c.period;
    EXPECT_EQ(imagePeriod(c.bar), c.periodAfter);
    EXPECT_EQ(e.lblRPM_Now->text(), QString::number(c.shownAfter));
    EXPECT_EQ(e.lblRPM_Now->text() != before, moves);
    EXPECT_EQ(e.cmdApplyAll->isEnabled(), moves);
    for (int a = 0; a <= 256; ++a) {
        if (a != 224 + 2 * c.bar && a != 225 + 2 * c.bar) {
            EXPECT_EQ(ParamBlock[a], opened[static_cast<std::size_t>(a)]) << "byte " << a;
        }
    }
    // An end bar that moves carries its end of the range, as the unit holds it.
    EXPECT_EQ(e.lblMaxRpm->text(),
              moves && c.bar == 15 ? QString::number(c.shownAfter) : maxBefore);
    EXPECT_EQ(e.lblMinRpm->text(), moves && c.bar == 0 ? QString::number(c.shownAfter) : minBefore);
    EXPECT_TRUE(dialogs.records().empty()) << "a key is told nothing";
    expectAxisLabelsFollowTheImage();
    if (c.shownAfter <= Scale::RpmEditor::HighestEntry) {
        EXPECT_EQ(window->lblrpm[c.bar]->text(), QString::number(c.shownAfter));
    }

    if (!c.online)
        return;
    EXPECT_EQ(rowWrites(), 0) << "a key sends nothing before Apply";
    if (moves) {
        QTest::mouseClick(e.cmdApplyAll, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowWrites() == 2; }, 15000));
    }
    ASSERT_TRUE(Wait_Link_Settled());
    EXPECT_EQ(unitPeriod(c.bar), c.periodAfter);
    EXPECT_EQ(unitBytes(128, 255), bytes(128, 255));
    EXPECT_EQ(e.lblRPM_Now->text(), QString::number(c.shownAfter));
    EXPECT_EQ(window->lblrpm[c.bar]->text(), QString::number(c.shownAfter));
    expectAxisLabelsFollowTheImage();
}

constexpr auto Pad = Qt::KeypadModifier;
constexpr auto Plain = Qt::NoModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, RpmKeyStep,
    ::testing::Values(
        // Low down a step of 10 RPM is a new period already.
        KeyStep{"four cylinders low up", 4, 1, 940, Qt::Key_Up, Plain, 932, 1257, false},
        KeyStep{"four cylinders low down on the pad", 4, 1, 940, Qt::Key_2, Pad, 947, 1237, false},
        KeyStep{"six cylinders low up on the pad", 6, 1, 625, Qt::Key_8, Pad, 620, 1260, false},
        // High up the next period.
        KeyStep{"four cylinders high up", 4, 6, 200, Qt::Key_Up, Plain, 199, 5889, false},
        KeyStep{"four cylinders high up on the pad", 4, 6, 200, Qt::Key_8, Pad, 199, 5889, false},
        KeyStep{"four cylinders high down", 4, 6, 200, Qt::Key_Down, Plain, 201, 5830, false},
        KeyStep{"four cylinders high down on the pad", 4, 6, 200, Qt::Key_2, Pad, 201, 5830, false},
        KeyStep{"four cylinders just under five thousand up", 4, 6, 236, Qt::Key_Up, Plain, 235,
                4987, false},
        KeyStep{"six cylinders high up", 6, 6, 150, Qt::Key_Up, Plain, 149, 5243, false},
        KeyStep{"six cylinders high down on the pad", 6, 6, 150, Qt::Key_2, Pad, 151, 5174, false},
        KeyStep{"four cylinders page up at the top bar", 4, 15, 70, Qt::Key_PageUp, Plain, 69,
                16984, false},
        // At the ends of the range the bar stays.
        KeyStep{"four cylinders up at the highest", 4, 15, 62, Qt::Key_Up, Plain, 62, 18901, false},
        KeyStep{"four cylinders down at the lowest", 4, 0, 3906, Qt::Key_Down, Plain, 3906, 300,
                false},
        // A bar beyond the range (a map made elsewhere) is not moved the wrong way.
        KeyStep{"four cylinders up above the highest", 4, 15, 51, Qt::Key_Up, Plain, 51, 22978,
                false},
        KeyStep{"four cylinders down below the lowest", 4, 0, 6000, Qt::Key_Down, Plain, 6000, 195,
                false},
        KeyStep{"four cylinders up from below the lowest", 4, 0, 6000, Qt::Key_Up, Plain, 3906, 300,
                false},
        // On-line: the unit gets the period the editor shows.
        KeyStep{"on-line four cylinders low up", 4, 1, 940, Qt::Key_Up, Plain, 932, 1257, true},
        KeyStep{"on-line four cylinders high up on the pad", 4, 6, 200, Qt::Key_8, Pad, 199, 5889,
                true},
        KeyStep{"on-line four cylinders high down", 4, 6, 200, Qt::Key_Down, Plain, 201, 5830,
                true},
        KeyStep{"on-line six cylinders high up", 6, 6, 150, Qt::Key_Up, Plain, 149, 5243, true},
        KeyStep{"on-line six cylinders high down on the pad", 6, 6, 150, Qt::Key_2, Pad, 151, 5174,
                true},
        KeyStep{"on-line four cylinders up at the highest", 4, 15, 62, Qt::Key_Up, Plain, 62, 18901,
                true}),
    By_Case_Name());
