#include "link/SendRule.h"

#include "core/CoreState.h"
#include "core/KeptImage.h"
#include "link/Download.h"
#include "link/LinkHooks.h"
#include "link/LinkState.h"
#include "link/SendPath.h"
#include "platform/Dialogs.h"

namespace SendRule {

Verdict May_Send() {
    // Off-line the image is all there is: without a map in it there is nothing to
    // change. (On-line a map is read before polling starts: UnitOnline and
    // MapLoaded are set together at the read-out's end.)
    if (OnlineState == OnlineStates::Offline)
        return MapLoaded == 0 ? Verdict::NoMap : Verdict::ImageOnly;
    if (SendPending == SendPortFailed || PortLost == 1)
        return Verdict::NoAnswer;
    // 0 connecting, 1..9 the read-out: what the grid shows is about to be replaced.
    if (CommStatus < CommStates::Polling)
        return Verdict::ReadingUnit;
    // 10 polling, 11 and 12 a reply handled, 13 a request going out (later ones
    // wait behind it); anything else is no state the link polls from.
    if (CommStatus > CommStates::Sending)
        return Verdict::NoAnswer;
    if (UnitLocked == 1)
        return Verdict::Locked;
    // A locked unit's read-out read none of its maps, and a lock that ended
    // without a read-out leaves it so: until the unit is read there is no map to
    // change, nor any to work a change out from.
    if (NoMapUnderLock == 1)
        return Verdict::NoMap;
    if (bad_cnt >= SilentTicks)
        return Verdict::NoAnswer;
    return Verdict::Send;
}

bool Refuses(Verdict verdict) {
    return verdict == Verdict::ReadingUnit || verdict == Verdict::NoAnswer ||
           verdict == Verdict::Locked || verdict == Verdict::NoMap;
}

QString Notice(Verdict verdict) {
    switch (verdict) {
    case Verdict::Send:
        return QString();
    case Verdict::ImageOnly:
        return OfflineNotice;
    case Verdict::ReadingUnit:
        return QStringLiteral("Not sent: the unit is being read. Make the change again once the "
                              "read-out has finished.");
    case Verdict::NoAnswer:
        return QStringLiteral("Not sent: the unit does not answer. Make the change again once "
                              "the link is back.");
    case Verdict::Locked:
        return QStringLiteral("Not sent: the unit is locked (No-Tune); its maps cannot be "
                              "changed.");
    case Verdict::NoMap:
        return OnlineState == OnlineStates::Offline ? NoMapNotice : NoUnitMapNotice;
    }
    return QString();
}

QString Panel_Text() {
    if (!PanelNotice.isEmpty())
        return PanelNotice;
    if (Grid_Not_Units())
        return NotUnitsNotice;
    return TuneFileName.isEmpty() ? QString() : QStringLiteral("File Name : ") + TuneFileName;
}

namespace {

// PanelNoticeFor of the notice of a waiting download (Tell_Download_Waits).
constexpr int NoticeForDownload = -2;

// What PanelShown holds when the panel must be given its text whole at its next
// showing: no text the panel shows.
const QString NothingShown = QStringLiteral("\n");

void Show_Panel() {
    const QString text = Panel_Text();
    if (text == PanelShown)
        return;
    PanelShown = text;
    Hooks().SetStatusPanel(NoticePanel, text);
}

} // namespace

void Tell(const QString& text) {
    PanelNotice = text;
    PanelNoticeFor = -1;
    PanelNoticeAt = NoticeClock();
    Show_Panel();
}

void Tell(const QString& text, Verdict forState) {
    PanelNotice = text;
    PanelNoticeFor = static_cast<int>(forState);
    PanelNoticeAt = NoticeClock();
    Show_Panel();
}

void Tell_Download_Waits() {
    PanelNotice = WtsCM::DownloadWaitsNotice;
    PanelNoticeFor = NoticeForDownload;
    PanelNoticeAt = NoticeClock();
    Show_Panel();
}

void End_Notice() {
    if (PanelNoticeFor == NoticeForDownload && SendPath::Download_Outstanding())
        return;
    Tell(QString());
}

void Show_Panel_Afresh() {
    PanelShown = NothingShown;
    Show_Panel();
}

namespace {

// A refusal is kept for RefusalHoldMs even once its cause has passed: a value
// typed as a read-out ends must not be refused with the panel already empty.
bool Refusal_Held() {
    return PanelNoticeFor >= 0 && Refuses(static_cast<Verdict>(PanelNoticeFor)) &&
           NoticeClock() - PanelNoticeAt < RefusalHoldMs;
}

} // namespace

void Review_Notice() {
    const bool passed = PanelNoticeFor == NoticeForDownload
                            ? !SendPath::Download_Outstanding()
                            : PanelNoticeFor >= 0 &&
                                  static_cast<int>(May_Send()) != PanelNoticeFor && !Refusal_Held();
    if (passed) {
        PanelNotice.clear();
        PanelNoticeFor = -1;
    }
    Show_Panel();
}

void Image_Loaded(bool sent) {
    GridNotUnits = !sent && OnlineState != OnlineStates::Offline ? 1 : 0;
    NoMapUnderLock = 0; // a map is in the image now

    Show_Panel();
}

void No_Map_In_Image() {
    NoMapUnderLock = 1;
    GridNotUnits = 0; // no loaded map is shown: the grid holds none
    Show_Panel();
}

void Image_Is_Units() {
    if (GridNotUnits == 0)
        return;
    GridNotUnits = 0;
    Show_Panel();
}

bool No_Map_Held() {
    return NoMapUnderLock == 1 || (MapLoaded == 0 && UnitOnline == 0);
}

bool Grid_Not_Units() {
    return GridNotUnits == 1 && OnlineState != OnlineStates::Offline;
}

Verdict Admit_Edit() {
    const Verdict verdict = May_Send();
    if (Refuses(verdict))
        Tell(Notice(verdict), verdict);
    return verdict;
}

namespace {

void Count_Offline_Edit() {
    ++OfflineEdits;
    if (OfflineEditsTold == 0) {
        OfflineEditsTold = 1;
        Tell(OfflineNotice, Verdict::ImageOnly);
    }
}

} // namespace

void Send_Edit(Verdict verdict, const QByteArray& frame) {
    if (verdict == Verdict::Send) {
        Tell(QString()); // an earlier refusal is over
        SendPath::Queue_Command(frame);
    } else if (verdict == Verdict::ImageOnly)
        Count_Offline_Edit();
}

void Send_Edits(Verdict verdict, std::vector<QByteArray> elements, SendKind kind) {
    if (verdict == Verdict::Send) {
        Tell(QString());
        SendPath::Queue_Elements(std::move(elements), kind);
    } else if (verdict == Verdict::ImageOnly)
        Count_Offline_Edit();
}

HandOver HandOver::Take() {
    return {SendRequests, SendPending,    OfflineEdits, OfflineEditsTold,
            PanelNotice,  PanelNoticeFor, PanelNoticeAt};
}

void HandOver::Put_Back() noexcept {
    SendRequests.swap(requests);
    SendPending = pending;
    OfflineEdits = offlineEdits;
    OfflineEditsTold = offlineEditsTold;
    PanelNotice.swap(notice);
    PanelNoticeFor = noticeFor;
    PanelNoticeAt = noticeAt;
    // What the panel shows may be a text of the hand-over: the next showing
    // gives it whole.
    PanelShown = NothingShown;
}

void Map_Replaced(bool wholeMap) {
    if (wholeMap)
        OfflineEdits = 0;
    if (OnlineState != OnlineStates::Offline || !SendPath::Download_Outstanding())
        return;
    // A download of the very map loaded still sends what the grid shows: it stays.
    if (!WtsCM::Download_Image_Problem() && WtsCM::Waiting_Download_Holds_Image())
        return;
    SendPath::Drop_Downloads();
    Tell(DownloadDroppedNotice, Verdict::ImageOnly);
}

void ReadOut_Restarts() {
    ImageSentWhole = 0; // the unit read now may not be the one the image went to
    OfflineEdits = 0;
    OfflineEditsTold = 0;
    const int dropped = SendPath::Drop_Writes();
    if (dropped > 0)
        Tell(QStringLiteral("%1 change(s) not sent: the link was lost before they went out. "
                            "The grid shows the unit's map.")
                 .arg(dropped));
}

void Went_Offline() {
    OfflineEditsTold = 0;
}

bool Confirm_Going_Online() {
    if (OnlineState != OnlineStates::Offline || OfflineEdits == 0)
        return true;
    // Going on-line reads the unit before anything is sent; a download waiting
    // goes out after that read-out, as it was assembled, and is read back.
    QString what;
    if (!SendPath::Download_Outstanding())
        what =
            QStringLiteral("Going on-line reads the unit's map into the grid and replaces them.");
    else if (WtsCM::Waiting_Download_Holds_Image())
        what = QStringLiteral("The map waiting to be downloaded goes to the unit with them once "
                              "the program is on-line; the grid then shows what the unit holds.");
    else
        what = QStringLiteral("Going on-line sends the map waiting to be downloaded as it was when "
                              "the download was asked for: the changes made since are not in it, "
                              "and the map it sends replaces them.");
    const Dialogs::Answer answer = Dialogs::msgBox(
        QStringLiteral("%1 change(s) made off-line have not been sent to the unit. ")
                .arg(OfflineEdits) +
            what + QChar(13) + QChar(13) + QStringLiteral("Go on-line now?"),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QStringLiteral("Changes not sent"),
        Dialogs::DefaultButton::Second);
    return answer == Dialogs::Answer::Yes;
}

bool Confirm_Closing() {
    // The count goes back to nothing when the read-out or a whole map loaded
    // replaces the edits; a map saved since keeps what they changed.
    if (OfflineEdits == 0 || !KeptImage::Has_Unkept_Edits())
        return true;
    const Dialogs::Answer answer = Dialogs::msgBox(
        QStringLiteral("The map holds changes made off-line that are saved in no file and have "
                       "not been sent to the unit. Closing the program loses them.") +
            QChar(13) + QChar(13) + QStringLiteral("Close the program now?"),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Changes not saved"),
        Dialogs::DefaultButton::Second);
    return answer == Dialogs::Answer::Yes;
}

} // namespace SendRule
