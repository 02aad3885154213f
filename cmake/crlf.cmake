# SPDX-License-Identifier: MIT
# cmake -DIN=file -DOUT=file -P crlf.cmake: a copy of a text file with
# CR LF line ends (for the Windows ZIP, where Notepad and others expect them).
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
