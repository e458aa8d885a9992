// Writes the picture on screen as an 8-bit RGB PNG with its title, author and description,
// in the current directory, never over an existing file.
#pragma once

// How many taken names a snapshot skips before it gives up.
constexpr int kSnapshotNameAttempts = 10000;
