/*
 * Adds delivery with acknowledgement and resending on top of plain UDP sends. An outgoing datagram
 * is copied behind a sealed header, sent, and kept in the pending list until its id is
 * acknowledged. An incoming one is checked, its id is noted in the sender's ring, and
 * Reliable_Update later sends the noted ids back in a batch. Those batches take ids and are kept
 * pending themselves, so they too are resent until acknowledged. Everything lives in one shared
 * state, and Reliable_Update must run regularly for acknowledgements and resends to happen.
 */
#include "Networking/Reliable.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Debug/Console.h"
#include "Networking/NetFrame.h"
#include "Networking/NetSlots.h"
#include "Networking/NetSocket.h"
#include "Support/Crc32.h"

namespace {

constexpr uint64_t kResendMicroseconds = 3000000;
constexpr uint64_t kAckMicroseconds = 1000000;
// Peers beyond this many push out the oldest, so senders that keep changing
// their port cannot grow the list without bound.
constexpr size_t kMaxPeers = 4096;

// One remote sender as seen from one local slot. The ring serves two purposes: all of it is
// searched for repeats, while the part from acknowledged up to next holds the ids still to be
// acknowledged.
struct Peer {
    std::string sender;
    uint32_t port = 0;
    int32_t slot = -1;
    uint32_t received[kReliableRingSize] = {};
    uint8_t acknowledged = 0;
    uint8_t next = 0;
    uint64_t lastFlush = 0;
};

// A sent datagram with what is needed to send it again. The entry owns its buffer, which
// FreePending deletes along with it.
struct Pending {
    uint32_t id;
    int32_t bufferId;
    std::string host;
    int32_t port;
    int32_t slot;
    uint64_t sendTime;
};

// The peers heard from, the packets sent and not yet acknowledged (oldest
// first), and the id the next packet takes (never 0; it carries on from one
// reset to the next).
struct Reliable_State {
    std::list<Peer> peers;
    std::list<Pending> pending;
    uint32_t nextId = 1;
};

Reliable_State s_reliable;

// When the counter wraps from 0xFFFFFFFF to 0 it moves on to 1. Id 0 must not be issued, because
// the unused places of a new ring hold 0 and would make it look already received.
uint32_t NextId()
{
    const uint32_t id = s_reliable.nextId++;
    if (s_reliable.nextId == 0) s_reliable.nextId = 1;
    return id;
}

Peer* FindPeer(const char* sender, uint32_t port, int32_t slot)
{
    for (Peer& p : s_reliable.peers)
        if (p.port == port && p.slot == slot && p.sender == sender) return &p;
    return nullptr;
}

// The distance from acknowledged to next around the ring. With acknowledged at 250 and next at 2
// the difference is -248, and adding 255 gives 7: places 250 to 254, 0 and 1.
int PendingAcks(const Peer& p)
{
    int n = int(p.next) - int(p.acknowledged);
    return n < 0 ? n + kReliableRingSize : n;
}

int32_t SendRaw(int32_t slot, const char* host, int32_t port, int32_t bufferId, int32_t size)
{
    return Network_SendUdp(slot, host, port, bufferId, size, false);
}

// Entries go to the back stamped with the current time, which keeps the list ordered by send time.
// Reliable_Update relies on that when it looks only at the front.
void AddPending(int32_t slot, const char* host, int32_t port, int32_t bufferId, uint32_t id)
{
    s_reliable.pending.push_back(Pending{id, bufferId, host ? host : "", port, slot, Net_Now()});
}

void FreePending(std::list<Pending>::iterator it)
{
    if (Buffer_Get(it->bufferId)) Buffer_Delete(it->bufferId);
    s_reliable.pending.erase(it);
}

// Sends the unacknowledged ids as one datagram, four bytes each after the header; three ids make
// 24 bytes. If no buffer can be made, the positions stay as they are and the ids are tried again
// later.
void FlushAcks(Peer& peer)
{
    const int count = PendingAcks(peer);
    if (count == 0) return;
    const int size = kReliableHeaderSize + count * 4;
    const int bufferId = Buffer_Create(size, 3, 1);
    if (bufferId < 0) return;
    uint8_t* bytes = Buffer_Get(bufferId)->GetData();
    for (int k = 0; k < count; ++k)
        NetFrame_WriteU32(bytes + kReliableHeaderSize + k * 4,
                          peer.received[(peer.acknowledged + k) % kReliableRingSize]);
    const uint32_t id = NextId();
    Reliable_Seal(bytes, size, RELIABLE_ACK, id);
    SendRaw(peer.slot, peer.sender.c_str(), int32_t(peer.port), bufferId, -1);
    AddPending(peer.slot, peer.sender.c_str(), int32_t(peer.port), bufferId, id);
    // Only the position moves on. The ids stay in the ring, so repeats are still recognised after
    // they have been acknowledged.
    peer.acknowledged = peer.next;
    peer.lastFlush = Net_Now();
}

} // namespace

// The CRC goes in last because it covers the type, the id and the payload, so the payload must
// already be in place. Size must be at least the header's 12 bytes.
void Reliable_Seal(uint8_t* datagram, int size, uint32_t type, uint32_t id)
{
    NetFrame_WriteU32(datagram + 4, type);
    NetFrame_WriteU32(datagram + 8, id);
    NetFrame_WriteU32(datagram, Crc32_Bytes(datagram + 4, size_t(size - 4)));
}

int32_t Reliable_Send(int32_t slot, const char* host, int32_t port, int32_t bufferId, int32_t size)
{
    IBuffer* source = Buffer_Get(bufferId);
    if (!source || size < 0 || size > source->Size()) return -1;
    const uint32_t id = NextId();
    const int total = size + kReliableHeaderSize;
    const int datagramId = Buffer_Create(total, 3, 1);
    if (datagramId < 0) return -1;
    uint8_t* bytes = Buffer_Get(datagramId)->GetData();
    // The source is looked up again, so no pointer taken before Buffer_Create is used after it.
    if (size > 0) std::memcpy(bytes + kReliableHeaderSize, Buffer_Get(bufferId)->GetData(), size_t(size));
    Reliable_Seal(bytes, total, RELIABLE_DATA, id);
    const int32_t sent = SendRaw(slot, host, port, datagramId, total);
    // Kept whatever the send gave: a failed first send is resent later.
    AddPending(slot, host, port, datagramId, id);
    // The caller hears of payload bytes only: 20 bytes go out as 32, and 32 is answered as 20.
    if (sent > kReliableHeaderSize) return sent - kReliableHeaderSize;
    if (sent >= 0) return -4;
    return sent;
}

// Notes an id for acknowledgement, creating the peer on first contact. A repeat is refused without
// being noted again: if its acknowledgement was lost, that batch is itself pending and will be
// resent. Only the last 255 ids of a peer are remembered.
bool Reliable_RecordReceived(int32_t slot, const char* sender, uint32_t senderPort, uint32_t id)
{
    Peer* peer = FindPeer(sender, senderPort, slot);
    if (peer) {
        for (uint32_t held : peer->received)
            if (held == id) {
                DebugConsoleOutput("Already received packet %u from %s:%u\n", id, sender, senderPort);
                return false;
            }
    } else {
        if (s_reliable.peers.size() >= kMaxPeers) s_reliable.peers.pop_front();
        s_reliable.peers.emplace_back();
        peer = &s_reliable.peers.back();
        peer->sender = sender;
        peer->port = senderPort;
        peer->slot = slot;
        peer->lastFlush = Net_Now();
    }
    peer->received[peer->next] = id;
    peer->next = uint8_t((peer->next + 1) % kReliableRingSize);
    // A ring about to wrap onto ids not yet acknowledged is acknowledged now.
    if (PendingAcks(*peer) >= kReliableRingSize - 1) FlushAcks(*peer);
    return true;
}

bool Reliable_Acknowledge(uint32_t id)
{
    for (auto it = s_reliable.pending.begin(); it != s_reliable.pending.end(); ++it)
        if (it->id == id) {
            FreePending(it);
            return true;
        }
    return false;
}

int Reliable_Receive(int32_t slot, const uint8_t* data, int size, const char* sender, uint32_t senderPort)
{
    if (size < kReliableHeaderSize) {
        DebugConsoleOutput("RELY: malformed packet from %s:%u (too short).  discarding!\n", sender, senderPort);
        return -1;
    }
    if (Crc32_Bytes(data + 4, size_t(size - 4)) != NetFrame_ReadU32(data)) {
        DebugConsoleOutput("RELY: crc on incoming packet from %s:%u does not match, discarding!\n", sender,
                           senderPort);
        return -1;
    }
    const uint32_t id = NetFrame_ReadU32(data + 8);
    switch (data[4]) {
    // For type 0 the payload starts at byte 8, where the other types keep their id. Nothing is
    // recorded or acknowledged for it.
    case 0: return 8;
    case RELIABLE_DATA: return Reliable_RecordReceived(slot, sender, senderPort, id) ? kReliableHeaderSize : -1;
    case RELIABLE_ACK:
        // A repeated batch is skipped, as its ids were handled the first time. A 20-byte batch
        // holds two ids, at offsets 12 and 16; leftover bytes too few for an id are ignored. The
        // payload is never delivered, hence -1.
        if (Reliable_RecordReceived(slot, sender, senderPort, id))
            for (int at = kReliableHeaderSize; at + 4 <= size; at += 4) Reliable_Acknowledge(NetFrame_ReadU32(data + at));
        return -1;
    default:
        DebugConsoleOutput("RELY: malformed packet from %s:%u (unknown type).  discarding!\n", sender, senderPort);
        return -1;
    }
}

void Reliable_Update()
{
    const uint64_t now = Net_Now();
    for (Peer& peer : s_reliable.peers)
        if (now - peer.lastFlush > kAckMicroseconds) FlushAcks(peer);
    while (!s_reliable.pending.empty()) {
        auto it = s_reliable.pending.begin();
        // The front entry is the oldest, so when it is not yet due, none behind it is.
        if (Net_Now() - it->sendTime <= kResendMicroseconds) break;
        IBuffer* buffer = Buffer_Get(it->bufferId);
        int32_t sent = -1;
        if (buffer && NetSlot_SendSocket(it->slot))
            sent = SendRaw(it->slot, it->host.c_str(), it->port, it->bufferId, buffer->Size());
        if (sent >= 0) {
            // The entry is copied before the erase destroys it, then joins the back with a fresh
            // time. Stopping after one successful resend spreads a backlog over several steps.
            Pending again = *it;
            again.sendTime = Net_Now();
            s_reliable.pending.erase(it);
            s_reliable.pending.push_back(again);
            break;
        }
        // An entry whose buffer or socket is gone, or whose resend fails, is given up, and the
        // loop goes on to the next one.
        FreePending(it);
    }
}

// Pending entries go through FreePending one by one so that their buffers are deleted too;
// clearing the list alone would leave those in the buffer table.
void Reliable_Reset()
{
    while (!s_reliable.pending.empty()) FreePending(s_reliable.pending.begin());
    s_reliable.peers.clear();
}

// Counts acknowledgement batches as well as data datagrams.
int Reliable_PendingCount()
{
    return int(s_reliable.pending.size());
}

int Reliable_PeerCount()
{
    return int(s_reliable.peers.size());
}
