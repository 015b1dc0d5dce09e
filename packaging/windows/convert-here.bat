@echo off
rem Converts every page source (*.txt) of the folder this batch file is in, then waits for a
rem key so that the report can be read. Copy it into a site's folder and double-click it.
rem vuq2html.exe is looked for beside it, then one folder up (as in the zip), then on PATH.
setlocal

rem A folder that cannot be entered (a network path, say) must not leave the batch file
rem converting in the folder it was started in. The check after || also keeps this line right
rem where cmd runs what follows || even after a cd that worked (wine 8's does).
cd /d "%~dp0" || if not exist "%~nx0" (
  echo Cannot change to the folder "%~dp0": nothing was converted.
  echo Copy the site to a folder on a drive with a letter, such as C:\, and try again.
  pause
  exit /b 1
)

set "converter="
if exist "%~dp0vuq2html.exe" set "converter=%~dp0vuq2html.exe"
if not defined converter if exist "%~dp0..\vuq2html.exe" set "converter=%~dp0..\vuq2html.exe"
if not defined converter for %%p in (vuq2html.exe) do set "converter=%%~$PATH:p"
if not defined converter (
  echo vuq2html.exe was found neither beside this batch file, nor in the folder above it,
  echo nor on PATH: nothing was converted. Put vuq2html.exe beside this batch file, or add
  echo its folder to PATH as README.txt in the zip tells.
  pause
  exit /b 1
)

"%converter%" *.txt
pause
