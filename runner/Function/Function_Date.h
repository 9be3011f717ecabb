// Date builtins: the current date, dates from fields, validity, arithmetic
// by calendar field, fields, spans, comparisons, texts and the time zone.
#pragma once

// Registers the 49 date builtins in their table order; the miscellaneous
// family calls it at their place in its order.
void Function_Date_Register();
