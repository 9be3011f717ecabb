// The network builtins' work on the slot table: making sockets, connecting,
// sending from a buffer, resolving names and timeouts, each answering what
// the script sees.
#pragma once
#include <cstdint>
#include <string>

class zuSocket;

// The socket of a used slot that holds one (not a server), or null.
zuSocket* NetSlot_Socket(int32_t id);
bool NetSlot_HasSocket(int32_t id);
// Whether a send on the slot has a socket to go through (a server's too).
bool NetSlot_HasSendSocket(int32_t id);

// A new socket of the kind in a free slot: its id, or -1 when the table is
// full. Datagram sockets get their handle at once, non-blocking.
int32_t NetScript_CreateSocket(int32_t kind);
// A new socket with its handle, bound to the port (unless it is of kind 3);
// -1 when the table is full or the bind fails.
int32_t NetScript_CreateSocketExt(int32_t kind, int32_t port);
// Connects the slot's socket (it must hold one) with the handshake, or as
// raw bytes; the connect's answer.
int32_t NetScript_ConnectFramed(int32_t id, const char* host, int32_t port);
int32_t NetScript_ConnectRaw(int32_t id, const char* host, int32_t port);
// Sends the first size bytes of the buffer through the slot, framed as a
// packet or raw; -1 for a missing socket or buffer or a size outside it.
int32_t NetScript_SendPacket(int32_t id, int32_t bufferId, int32_t size);
int32_t NetScript_SendRaw(int32_t id, int32_t bufferId, int32_t size);
// Broadcasts the buffer's first size bytes to the port: the size when sent,
// else the send's error; -1 for a missing socket, and for a missing buffer
// or a size outside it, reported.
int32_t NetScript_SendBroadcast(int32_t id, int32_t port, int32_t bufferId, int32_t size);
// The host's address as dotted text, "" when it does not resolve.
std::string NetScript_Resolve(const char* host);
// Sets the slot's receive and send timeouts (it must have a send socket).
int32_t NetScript_SetTimeout(int32_t id, uint32_t receiveMs, uint32_t sendMs);
