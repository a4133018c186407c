/*
 * Message boxes, item lists and file and folder dialogs all go through a Provider. current() gives
 * the installed one, or a static Qt-based default when none is installed. QtProvider shows real Qt
 * dialogs without a parent and hands the keyboard back to the window that was active before.
 * ScriptedProvider installs itself while it lives; it records every request and answers from
 * queued answers and file names. msgBoxLater queues boxes that are shown one at a time from the
 * event loop. It drops duplicates, and a box that fails is reported once as a notice.
 * Button_Answer gives both providers the same default answer.
 */
#include "platform/Dialogs.h"

#include "platform/Step.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>

namespace Dialogs {

namespace {
// Built on first use and kept for the program's life; it serves whenever nothing is installed.
QtProvider& qtProvider() {
    static QtProvider p;
    return p;
}
// Null means the Qt provider answers.
Provider* installed = nullptr;

QString qtFilter(const QString& filter) {
    // "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt);;All (*.*)"
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts.at(i).section('(', 0, 0).trimmed(),
                                             QString(parts.at(i + 1)).replace(';', ' '));
    // A filter with no "|" pair is passed on as it stands; an empty filter gives an empty string.
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(QStringLiteral(";;"));
}

// Only the last path segment is checked for a dot. "/x/map" with "bin" becomes "/x/map.bin", while
// "/x/map.old" stays as it is. An empty path stays empty, so a cancelled dialog still reads as
// cancelled.
QString withDefaultExt(QString path, const QString& ext) {
    if (!path.isEmpty() && !ext.isEmpty() && !path.section('/', -1).contains('.'))
        path += '.' + ext;
    return path;
}
// The window the user worked in gets the keyboard back once a dialog is closed,
// whatever the desktop would activate. The dialogs have no parent: a window that
// closes itself meanwhile must not take a dialog that is still running with it.
class ReturnFocus {
public:
    // Records the active window at construction; the QPointer turns null if that window is deleted
    // while the dialog runs.
    ReturnFocus() : window_(QApplication::activeWindow()) {}
    // The window the user worked in, if any.
    QWidget* window() const { return window_.data(); }
    // A window that was deleted or hidden in the meantime is left alone.
    ~ReturnFocus() {
        if (window_ && window_->isVisible())
            window_->activateWindow();
    }
    ReturnFocus(const ReturnFocus&) = delete;
    ReturnFocus& operator=(const ReturnFocus&) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace

Provider& current() {
    return installed ? *installed : qtProvider();
}

void install(Provider* provider) {
    installed = provider;
}

// An empty title becomes the application's name.
Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
              DefaultButton defaultButton) {
    return current().message(title.isEmpty() ? QApplication::applicationName() : title, text,
                             buttons, icon, defaultButton);
}

void listBox(const QString& intro, const QStringList& items, Icon icon, const QString& title) {
    current().list(title.isEmpty() ? QApplication::applicationName() : title, intro, items, icon);
}

// Providers without their own list show the intro and the items one per line in a single OK box.
// With no items, only the intro is shown.
void Provider::list(const QString& title, const QString& intro, const QStringList& items,
                    Icon icon) {
    message(title, items.isEmpty() ? intro : intro + '\n' + items.join('\n'), Buttons::Ok, icon,
            DefaultButton::First);
}

namespace {

struct LaterMessage {
    QString text;
    Icon icon;
    QString title;
    // Tells that another message's box failed: if its own box fails too, that
    // goes no further than the error output, so a box that always fails is
    // tried once for the message and once for the notice, never again.
    bool failureNotice = false;
};
// The first is the one showing once showingLater is set.
std::deque<LaterMessage>& laterMessages() {
    static std::deque<LaterMessage> queue;
    return queue;
}
// exec() runs a nested event loop in which queued timers still fire. This flag makes such a call
// return at once, so only one later box shows at a time.
bool showingLater = false;

void showLater();

// Duplicates are matched on text and title only; the icon is ignored. Each push schedules its own
// call, and calls that find the queue busy or empty do nothing.
void queueLater(LaterMessage m) {
    for (const LaterMessage& waiting : laterMessages())
        if (waiting.text == m.text && waiting.title == m.title)
            return;
    laterMessages().push_back(std::move(m));
    QTimer::singleShot(0, qApp, Step::Guarded(showLater));
}

void showLater() {
    if (showingLater || laterMessages().empty())
        return;
    showingLater = true;
    // A copy is taken because the front stays queued while it shows. That way a duplicate arriving
    // meanwhile is still dropped, and laterWaiting counts the box.
    const LaterMessage m = laterMessages().front();
    bool failed = false;
    QString cause = QStringLiteral("an unknown error");
    try {
        msgBox(m.text, Buttons::Ok, m.icon, m.title);
    } catch (...) {
        failed = true;
        // Even reading the cause may throw; in that case the generic cause stays.
        try {
            cause = Step::Cause_Of_Current_Error();
        } catch (...) {
        }
    }
    // Popped only after the box closes, whether it failed or not.
    laterMessages().pop_front();
    showingLater = false;
    if (failed) {
        // The box that failed goes and the ones after it still show. Its
        // failure is told once, by a notice that is never told again.
        if (m.failureNotice)
            qWarning(
                "%s",
                qUtf8Printable(
                    QStringLiteral("A message could not be shown (%1): %2").arg(cause, m.text)));
        else
            queueLater({QStringLiteral("A message could not be shown (%1). It read:\n%2\n%3")
                            .arg(cause, m.title, m.text),
                        Icon::Exclamation, QStringLiteral("Message not shown"), true});
    }
    // The rest are shown one per event-loop turn, not in one nested run.
    if (!laterMessages().empty())
        QTimer::singleShot(0, qApp, Step::Guarded(showLater));
}

} // namespace

void msgBoxLater(const QString& text, Icon icon, const QString& title) {
    queueLater({text, icon, title});
}

// Counts the box that is showing as well as the ones waiting.
int laterWaiting() {
    return static_cast<int>(laterMessages().size());
}

// Lists the answers in the order the buttons appear, and the DefaultButton's value indexes that
// list. With YesNoCancel, index 2 gives Cancel. An index past the end gives the first answer, so
// OkCancel with index 2 gives Ok.
Answer Button_Answer(Buttons buttons, DefaultButton which) {
    std::vector<Answer> set;
    switch (buttons) {
    case Buttons::Ok:
        set = {Answer::Ok};
        break;
    case Buttons::OkCancel:
        set = {Answer::Ok, Answer::Cancel};
        break;
    case Buttons::YesNo:
        set = {Answer::Yes, Answer::No};
        break;
    case Buttons::YesNoCancel:
        set = {Answer::Yes, Answer::No, Answer::Cancel};
        break;
    case Buttons::RetryCancel:
        set = {Answer::Retry, Answer::Cancel};
        break;
    case Buttons::AbortRetryIgnore:
        set = {Answer::Abort, Answer::Retry, Answer::Ignore};
        break;
    }
    const auto index = static_cast<std::size_t>(which);
    return index < set.size() ? set[index] : set.front();
}

namespace {

// Ok, and anything else not listed, maps to the OK button.
QMessageBox::StandardButton standardButton(Answer a) {
    switch (a) {
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

Answer QtProvider::message(const QString& title, const QString& text, Buttons buttons, Icon icon,
                           DefaultButton defaultButton) {
    // Declared first, so the earlier window is reactivated after the box is destroyed.
    const ReturnFocus back;
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case Buttons::AbortRetryIgnore:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
    }
    // Uses the same rule as the scripted provider, so tests and real boxes agree on the default.
    box.setDefaultButton(standardButton(Button_Answer(buttons, defaultButton)));
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    // Ok and any result not listed above read as Ok.
    default:
        return Answer::Ok;
    }
}

void QtProvider::list(const QString& title, const QString& intro, const QStringList& items,
                      Icon icon) {
    const ReturnFocus back;
    QDialog box;
    box.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&box);
    auto* top = new QHBoxLayout();
    // SP_CustomBase marks "no icon", and no picture label is added in that case.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (icon) {
    case Icon::Critical:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case Icon::Question:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    case Icon::Exclamation:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
    case Icon::Information:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    case Icon::None:
        break;
    }
    if (pixmap != QStyle::SP_CustomBase) {
        auto* picture = new QLabel();
        const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        picture->setPixmap(box.style()->standardIcon(pixmap).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    auto* text = new QLabel(intro);
    // Plain text, so an intro containing markup shows literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    top->addWidget(text, 1);
    layout->addLayout(top);
    auto* names = new QListWidget();
    names->setObjectName(QStringLiteral("items"));
    names->addItems(items);
    names->setSelectionMode(QAbstractItemView::ExtendedSelection);
    names->setWordWrap(false);
    layout->addWidget(names, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    Step::Connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    // As big as the names need, but never more than three quarters of the
    // screen: the list scrolls instead.
    const QWidget* near = back.window();
    // The screen of the earlier window is used if there is one, then the primary screen; without
    // any screen an 800 by 600 area is assumed.
    const QScreen* screen =
        near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // On a 1920 by 1080 area the box may reach 1440 by 810. It is never smaller than 400 by 200
    // unless three quarters of the area is smaller than that.
    const QSize most(room.width() * 3 / 4, room.height() * 3 / 4);
    const int rows = static_cast<int>(items.size());
    const QSize wanted(names->sizeHintForColumn(0) + 4 * names->frameWidth() + 40,
                       rows * names->sizeHintForRow(0) + 2 * names->frameWidth() +
                           text->sizeHint().height() + buttons->sizeHint().height() + 60);
    box.resize(std::clamp(wanted.width(), std::min(400, most.width()), most.width()),
               std::clamp(wanted.height(), std::min(200, most.height()), most.height()));
    box.setMaximumSize(room.size());
    // Centred on the available area, not on the earlier window.
    box.move(room.center() - QPoint(box.width() / 2, box.height() / 2));
    box.exec();
}

// Starts in the folder alone, or in folder/fileName when a name is given; an empty result means
// cancelled.
QString QtProvider::openFile(const FileRequest& r) {
    const ReturnFocus back;
    return QFileDialog::getOpenFileName(
        nullptr, r.title, r.fileName.isEmpty() ? r.folder : r.folder + '/' + r.fileName,
        qtFilter(r.filter));
}

QString QtProvider::saveFile(const FileRequest& r) {
    const ReturnFocus back;
    // The dialog checks the name as typed, before the extension is added: the
    // caller asks about the file it will really replace.
    return withDefaultExt(QFileDialog::getSaveFileName(
                              nullptr, r.title,
                              r.fileName.isEmpty() ? r.folder : r.folder + '/' + r.fileName,
                              qtFilter(r.filter), nullptr, QFileDialog::DontConfirmOverwrite),
                          r.defaultExt);
}

QString QtProvider::chooseFolder(const FileRequest& r) {
    const ReturnFocus back;
    // Returns an empty string when cancelled.
    return QFileDialog::getExistingDirectory(nullptr, r.title, r.folder);
}

// Remembers whatever was installed before, so providers can nest.
ScriptedProvider::ScriptedProvider() : previous_(installed) {
    install(this);
}

ScriptedProvider::~ScriptedProvider() {
    // Restores the previous provider only while this one is still the installed one; one installed
    // later is left in place.
    if (installed == this)
        install(previous_);
    // What was told to this test's user goes with it; only a box still
    // showing finishes on its own.
    auto& queue = laterMessages();
    // When a box is showing it is the front entry, so erasing starts after it.
    queue.erase(showingLater && !queue.empty() ? queue.begin() + 1 : queue.begin(), queue.end());
}

Answer ScriptedProvider::message(const QString& title, const QString& text, Buttons buttons,
                                 Icon icon, DefaultButton defaultButton) {
    // Every request is recorded before it is answered.
    records_.push_back({QStringLiteral("message"), title, text, {}, buttons, icon, defaultButton});
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.erase(answers_.begin());
        return a;
    }
    // With no scripted answers left, it answers as the default button would.
    return Button_Answer(buttons, defaultButton);
}

QString ScriptedProvider::openFile(const FileRequest& r) {
    // Open, save and folder requests share one queue of file names. An empty queue gives an empty
    // string, as a cancelled dialog would. The record's text holds the filter.
    records_.push_back({QStringLiteral("open"), r.title, r.filter, {}, Buttons::Ok, Icon::None});
    if (files_.empty())
        return QString();
    const QString f = files_.front();
    files_.erase(files_.begin());
    return f;
}

QString ScriptedProvider::saveFile(const FileRequest& r) {
    records_.push_back({QStringLiteral("save"), r.title, r.filter, {}, Buttons::Ok, Icon::None});
    if (files_.empty())
        return QString();
    const QString f = files_.front();
    files_.erase(files_.begin());
    // The default extension is applied as the Qt provider applies it.
    return withDefaultExt(f, r.defaultExt);
}

QString ScriptedProvider::chooseFolder(const FileRequest& r) {
    // For a folder request, the record's text holds the starting folder.
    records_.push_back({QStringLiteral("folder"), r.title, r.folder, {}, Buttons::Ok, Icon::None});
    if (files_.empty())
        return QString();
    const QString f = files_.front();
    files_.erase(files_.begin());
    return f;
}

void ScriptedProvider::list(const QString& title, const QString& intro, const QStringList& items,
                            Icon icon) {
    // The text is recorded as the base list would show it, and the items are kept separately as
    // well.
    records_.push_back({QStringLiteral("list"), title,
                        items.isEmpty() ? intro : intro + '\n' + items.join('\n'), items,
                        Buttons::Ok, icon});
}

// The recorded texts, in request order.
QStringList ScriptedProvider::texts() const {
    QStringList out;
    for (const Record& r : records_)
        out << r.text;
    return out;
}

} // namespace Dialogs
