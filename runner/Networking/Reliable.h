// Reliable datagrams: on a socket with the setting, every framed UDP send
// carries a CRC-32 and a sequence id and is kept and resent every 3 seconds
// until the receiver acknowledges it; receivers drop damaged datagrams and
// repeats and acknowledge in batches, at most once a second per peer.
#pragma once
#include <cstdint>

constexpr int kReliableHeaderSize = 12;
constexpr int kReliableRingSize = 255;
enum : uint32_t { RELIABLE_DATA = 1, RELIABLE_ACK = 2 };

// Sends and keeps one data datagram of the buffer's first size bytes: the
// payload size sent, -4 when the send reported 12 bytes or fewer, or the
// negative send result (-1 for a bad buffer or size).
int32_t Reliable_Send(int32_t slot, const char* host, int32_t port, int32_t bufferId, int32_t size);
// Checks one datagram that arrived on a reliable socket: the offset where
// the payload to deliver starts, or -1 when nothing is delivered.
int Reliable_Receive(int32_t slot, const uint8_t* data, int size, const char* sender, uint32_t senderPort);
// The per-step work: due acknowledgements, then at most one resend.
void Reliable_Update();
// False for an id already held from that peer.
bool Reliable_RecordReceived(int32_t slot, const char* sender, uint32_t senderPort, uint32_t id);
// Frees the first pending datagram of that id; whether there was one.
bool Reliable_Acknowledge(uint32_t id);
// Forgets every peer and pending datagram (shutdown).
void Reliable_Reset();
int Reliable_PendingCount();
int Reliable_PeerCount();
// Fills the 12-byte header, with the CRC over bytes 4 to the end.
void Reliable_Seal(uint8_t* datagram, int size, uint32_t type, uint32_t id);
