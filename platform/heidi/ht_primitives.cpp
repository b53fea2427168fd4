/*
 * Gives shells and tristrips the copies that copy-on-write needs.
 */
#include "ht_primitives.h"

HT_Counted* HT_Shell_Data::copy() const { return new HT_Shell_Data(*this); }

HT_Counted* HT_Tristrip_Data::copy() const { return new HT_Tristrip_Data(*this); }
