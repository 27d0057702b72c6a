@echo off
if not exist D:\NUL echo no drive
D:
cd \
C:
call :sub
call FUZZ
shift
echo %1
prompt $p$g
path ;
ver
cls
pause
:sub
goto :sub
