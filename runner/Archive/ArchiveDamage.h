// Damage found while the game archive is read: a reader that meets it notes
// why, and the load then fails with the first reason noted.
#pragma once
#include <string>

// Keeps the reason when it is the first (the reader has printed its own
// message).
void ArchiveDamage_Note(const std::string& reason);
// The first reason noted since the last clear; empty when none.
const std::string& ArchiveDamage_First();
// Forgets the reason: a new game is about to be read.
void ArchiveDamage_Clear();
