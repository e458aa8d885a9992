// Puts every subsystem's process-wide state back as a fresh process has it, so that tests run
// alike whether each has a process of its own or all share one.
#pragma once

// The shell, scene, disc field, masks, snapshots, random generator and platform layer. Windows
// and GL contexts still open are closed; message-box capture stays as it is.
void resetProcessState();
