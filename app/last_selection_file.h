// The last-selection file menu_lt.ini in the work directory: the slot highlighted when the menu
// was last left, one number and a newline.
#pragma once

// Sets current_slot from the file: slot 1 when the file is missing or its value is not a slot of
// this menu. 0 after "ERR ini read" when closing the file fails.
int ini_read();
// Stores current_slot; 0 after "ERR ini write".
int ini_write();
