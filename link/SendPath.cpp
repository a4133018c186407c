/*
 * Holds the requests waiting to be sent (SendRequests) and the one in hand (SendTaken,
 * SendSubState, FrameText, SendQueue, SendLineNo), which the timer sends one at a time. Producers
 * push at the back, Take_Next moves the front request into hand, and Finish_Current lets it go.
 * Every change to the queue updates SendPending through Raise_Pending, which never overwrites the
 * port-failed value. Drop_Writes and Drop_Downloads take requests back both from the queue and
 * from the hand.
 */
#include "link/SendPath.h"

#include "link/LinkState.h"

#include <algorithm>

namespace SendPath {
namespace {

// Exactly four bytes, starting with '4', '5' or '6' and ending in a carriage return.
bool isByteWrite(const QByteArray& frame) {
    return frame.size() == 4 && (frame[0] == '4' || frame[0] == '5' || frame[0] == '6') &&
           frame[3] == '\r';
}

void push(SendRequest request) {
    SendRequests.push_back(std::move(request));
    Raise_Pending();
}

bool carriesWrite(const std::vector<QByteArray>& elements) {
    for (const QByteArray& e : elements)
        if (Is_Write(e))
            return true;
    return false;
}

bool droppable(SendKind kind) {
    return kind == SendKind::Command || kind == SendKind::Queue;
}

// The request in hand is taken back: nothing more of it goes out.
void dropInHand() {
    FrameText.clear();
    SendQueue.clear();
    SendLineNo = 0;
    Finish_Current();
}

} // namespace

bool Is_Write(const QByteArray& frame) {
    if (frame.isEmpty())
        return false;
    switch (frame.at(0)) {
    case '4':
    case '5':
    case '6':
    case '<':
    case '=':
    case '>':
    case 'A':
        return true;
    default:
        return false;
    }
}

int Drop_Writes() {
    int dropped = 0;
    for (auto it = SendRequests.begin(); it != SendRequests.end();) {
        // Refreshes and queues with progress always stay, even when they carry writes.
        if (droppable(it->kind) && carriesWrite(it->elements)) {
            it = SendRequests.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    // Only a request actually in hand is checked: a command's frame is in FrameText, a queue's
    // elements are in SendQueue.
    if (SendTaken && droppable(static_cast<SendKind>(SendSubState))) {
        const bool write = SendSubState == Sub_State(SendKind::Command) ? Is_Write(FrameText)
                                                                        : carriesWrite(SendQueue);
        if (write) {
            dropInHand();
            ++dropped;
        }
    }
    Raise_Pending();
    return dropped;
}

int Drop_Downloads() {
    const auto before = SendRequests.size();
    std::erase_if(SendRequests,
                  [](const SendRequest& r) { return r.kind == SendKind::QueueWithProgress; });
    int dropped = static_cast<int>(before - SendRequests.size());
    if (SendTaken && SendSubState == Sub_State(SendKind::QueueWithProgress)) {
        dropInHand();
        ++dropped;
    }
    Raise_Pending();
    return dropped;
}

void Raise_Pending() {
    // SendPortFailed is left as it is, so a failed port is not shown as idle or waiting until it
    // opens again.
    if (SendPending != SendPortFailed)
        SendPending = (SendTaken || !SendRequests.empty()) ? SendWaiting : SendIdle;
}

void Queue_Command(const QByteArray& frame) {
    // Coalescing works only against the newest waiting request, and only when it is a single
    // byte-write command whose first two bytes match. A request already in hand has left
    // SendRequests, so it is never replaced.
    if (isByteWrite(frame) && !SendRequests.empty()) {
        SendRequest& last = SendRequests.back();
        if (last.kind == SendKind::Command && last.elements.size() == 1 &&
            isByteWrite(last.elements[0]) && last.elements[0].left(2) == frame.left(2)) {
            last.elements[0] = frame;
            Raise_Pending();
            return;
        }
    }
    push({SendKind::Command, {frame}});
}

void Queue_Elements(std::vector<QByteArray> elements, SendKind kind) {
    push({kind == SendKind::QueueWithProgress ? SendKind::QueueWithProgress : SendKind::Queue,
          std::move(elements)});
}

void Request_Refresh() {
    // With nothing waiting and a refresh or progress queue in hand, the read-out will already
    // follow.
    if (SendRequests.empty() && SendTaken &&
        (SendSubState == Sub_State(SendKind::Refresh) ||
         SendSubState == Sub_State(SendKind::QueueWithProgress)))
        return; // the request in hand ends in a read-out already
    if (!SendRequests.empty()) {
        const SendKind last = SendRequests.back().kind;
        if (last == SendKind::Refresh || last == SendKind::QueueWithProgress) {
            Raise_Pending();
            return;
        }
    }
    push({SendKind::Refresh, {}});
}

int Requests_Outstanding() {
    return static_cast<int>(SendRequests.size()) + (SendTaken ? 1 : 0);
}

bool Download_Outstanding() {
    if (SendTaken && SendSubState == Sub_State(SendKind::QueueWithProgress))
        return true;
    return std::any_of(SendRequests.begin(), SendRequests.end(),
                       [](const SendRequest& r) { return r.kind == SendKind::QueueWithProgress; });
}

bool Take_Next() {
    if (SendRequests.empty())
        return false;
    // The front element is moved out before pop_front destroys it.
    SendRequest next = std::move(SendRequests.front());
    SendRequests.pop_front();
    SendSubState = Sub_State(next.kind);
    SendLineNo = 0;
    if (next.kind == SendKind::Command) {
        // A command with no frame leaves FrameText empty.
        FrameText = next.elements.empty() ? QByteArray() : next.elements.front();
        SendQueue.clear();
    } else {
        SendQueue = std::move(next.elements);
    }
    SendTaken = true;
    return true;
}

void Finish_Current() {
    SendTaken = false;
    // SendSubState returns to the command value, so nothing in hand looks like a queue or a
    // download.
    SendSubState = Sub_State(SendKind::Command);
    if (SendPending != SendPortFailed)
        SendPending = SendRequests.empty() ? SendIdle : SendWaiting;
}

} // namespace SendPath
