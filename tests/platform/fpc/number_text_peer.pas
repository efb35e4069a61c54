{ Reads x87 extended values, one per line as the 64-bit mantissa and the
  16-bit sign-and-exponent word in decimal, and writes for each of them
  FloatToStr and FloatToStrF(ffFixed, precision 18, 0..10 decimals),
  separated by TABs, with "." as the decimal separator. The fixed texts of
  magnitudes from 1E18 up are written as "-": they are not compared, and
  writing hundreds of integer digits would only cost time. }
program number_text_peer;

{$mode objfpc}{$H+}

uses
  SysUtils;

type
  TExtendedBits = packed record
    case Integer of
      0: (Value: Extended);
      1: (Mantissa: QWord; SignExponent: Word);
  end;

var
  Bits: TExtendedBits;
  Settings: TFormatSettings;
  Digits: Integer;
  Line: String;
begin
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Settings.ThousandSeparator := ',';
  while not EOF(Input) do
  begin
    ReadLn(Bits.Mantissa, Bits.SignExponent);
    Line := FloatToStr(Bits.Value, Settings);
    for Digits := 0 to 10 do
      if Abs(Bits.Value) < 1E18 then
        Line := Line + #9 + FloatToStrF(Bits.Value, ffFixed, 18, Digits, Settings)
      else
        Line := Line + #9 + '-';
    WriteLn(Line);
  end;
end.
