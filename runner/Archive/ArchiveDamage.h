// Damage found while the game archive is read: a reader that meets it notes
// why, and the load then fails with the first reason noted. Damage that
// costs the game only a record (a font, a sound) leaves it out instead: the
// load goes on and names each on standard error.
#pragma once
#include <string>
#include <vector>

// Keeps the reason when it is the first (the reader has printed its own
// message).
void ArchiveDamage_Note(const std::string& reason);
// The first reason noted since the last clear; empty when none.
const std::string& ArchiveDamage_First();
// Notes a record the reader left out of the game, and why.
void ArchiveDamage_LeaveOut(const std::string& what);
// The records left out since the last clear, in the order noted.
const std::vector<std::string>& ArchiveDamage_LeftOut();
// Forgets the reason and the records left out: a new game is about to be read.
void ArchiveDamage_Clear();
