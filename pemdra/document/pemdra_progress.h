// How a read tells its progress: the fraction of the file read so far,
// from 0.0 to 0.5 (the other half belongs to whoever turns the document
// into something else).
#pragma once

typedef void (*ProgressFunction)(double fraction);
